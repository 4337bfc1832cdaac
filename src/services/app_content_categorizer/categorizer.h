#pragma once

#include "api/app_content_categorizer.h"
#include "api/data_storage.h"

namespace wd::services::app_content_categorizer::deterministic {

struct IAppContentCategorizerFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xf99b16f5;

    /// From at least one unpacked database; of two that know an application, the earlier answers. A database that
    /// cannot be read fails the whole build. The categorizer never changes.
    virtual qor::ResultCode CreateAppContentCategorizer(const data_storage_reader::Files& files,
                                                        IAppContentCategorizer** out) = 0;
};

/// It has no class id: only the facade makes one.
qor::objptr_t<IAppContentCategorizerFactory> CreateCategorizerFactory(qor::IServiceLocator* locator);

}  // namespace wd::services::app_content_categorizer::deterministic
