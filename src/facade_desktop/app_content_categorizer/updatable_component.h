#pragma once

#include <optional>

#include "api/app_content_categorizer.h"
#include "facade_desktop/app_content_categorizer/scoped_data_storage_subscriber.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"
#include "services/app_content_categorizer/categorizer.h"

// A service object that is built from a component's storage, and replaced when that changes. Any thread.

namespace wd::updatable_component {

using ServiceObject = qor::objptr_t<services::app_content_categorizer::deterministic::IAppContentCategorizer>;
using services::app_content_categorizer::deterministic::DamagedDatabase;

struct IServiceObjectFactory {
    virtual ~IServiceObjectFactory() = default;
    virtual ServiceObject CreateServiceObject(data_storage_reader::IDataStorage& storage,
                                              DamagedDatabase damaged) const = 0;
};

class ServiceObjectHolder : private qor::ObjectRootEx {
public:
    ServiceObjectHolder(qor::IServiceLocator* locator, qor::WString componentName, const IServiceObjectFactory& factory)
        : ObjectRootEx(locator), componentName_(std::move(componentName)), factory_(factory) {}

    /// Builds the first one, from the databases that can be read. If that raises, the next call tries again.
    ServiceObject GetService();
    void SetService(ServiceObject service);

private:
    const qor::WString componentName_;
    const IServiceObjectFactory& factory_;

    qor::sync::CriticalSection lock_;
    ServiceObject current_;
};

/// Builds a new service object when the host has new content, and hands it to the holder once that is committed.
/// Content with a damaged database is refused whole, so that the service object in force stays.
class UpdatableComponent final : private qor::ResidentObject<storage::IDataStorageEvents>, private qor::ObjectRootEx {
public:
    UpdatableComponent(qor::IServiceLocator* locator, const IServiceObjectFactory& factory, ServiceObjectHolder& holder,
                       const qor::WString& componentName);

private:
    void Initialize(const qor::WString& componentName);
    qor::ResultCode VerifyStorage(data_storage_reader::IDataStorage* storage, const void*) override;
    qor::ResultCode ChangesCommited(data_storage_reader::IDataStorage* storage, const void*) override;
    void SetReady(ServiceObject service);

    const IServiceObjectFactory& factory_;
    ServiceObjectHolder& holder_;

    qor::sync::CriticalSection lock_;
    ServiceObject readyToUseInstance_;

    // Last, so that notifications come only while all the rest is there.
    std::optional<ScopedDataStorageSubscriber> subscriber_;
};

}  // namespace wd::updatable_component
