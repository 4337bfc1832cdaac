#pragma once

#include "api/data_storage.h"
#include "qor/objptr.h"

namespace wd {

class DataStorageEventsProxy;

/// Has `target` notified of changes to a storage, and holds no reference to it. The destructor waits for a
/// notification that is running, and none comes after it.
class ScopedDataStorageSubscriber {
public:
    ScopedDataStorageSubscriber(qor::IServiceLocator* locator, qor::WString path, storage::IDataStorageEvents& target);
    ScopedDataStorageSubscriber(const ScopedDataStorageSubscriber&) = delete;
    ~ScopedDataStorageSubscriber();

private:
    const qor::objptr_t<qor::ITracer> tracer_;
    const qor::WString path_;
    const qor::objptr_t<DataStorageEventsProxy> proxy_;
    const qor::objptr_t<IDataStorageSubscription> subscription_;
};

}  // namespace wd
