#pragma once

#include "api/app_content_categorizer.h"
#include "api/data_storage.h"

namespace wd::services::app_content_categorizer::deterministic {

/// What a build makes of a database that cannot be read.
enum class DamagedDatabase : uint32_t {
    /// For an update: its games would pass as unrated, so the ratings in force are to stay instead.
    FailsTheBuild,
    /// For the first build, which has nothing in force to keep: the databases that can be read narrow more than none.
    IsLeftOut,
};

struct IAppContentCategorizerFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xf99b16f5;

    /// From at least one unpacked database; of two that know an application, the earlier answers. A damaged database
    /// is traced, and then fails the build or is left out as `damaged` says. The categorizer never changes.
    virtual qor::ResultCode CreateAppContentCategorizer(const data_storage_reader::Files& files,
                                                        DamagedDatabase damaged, IAppContentCategorizer** out) = 0;
};

/// It has no class id: only the facade makes one.
qor::objptr_t<IAppContentCategorizerFactory> CreateCategorizerFactory(qor::IServiceLocator* locator);

}  // namespace wd::services::app_content_categorizer::deterministic
