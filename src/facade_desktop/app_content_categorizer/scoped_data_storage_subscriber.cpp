/*
 * Keeps a target subscribed to the events of one storage path while the subscriber lives. The
 * storage is given a proxy, which forwards events until the constructor's failure path or the
 * destructor detaches it.
 */
#include "facade_desktop/app_content_categorizer/scoped_data_storage_subscriber.h"

#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd {

using data_storage_reader::IDataStorage;

/// What the host holds, for as long as it likes, in place of the target.
class DataStorageEventsProxy : public qor::SimpleObjectBase<storage::IDataStorageEvents> {
public:
    explicit DataStorageEventsProxy(IDataStorageEvents& target) : target_(&target) {}

    qor::ResultCode VerifyStorage(IDataStorage* storage, const void* reserved) override {
        // Held during the target's call too, so `Detach` waits for an event in progress on another
        // thread, and the target is not called once it has returned. Later events are answered
        // with `Ok`.
        const qor::sync::LockGuard guard(lock_);
        return target_ ? target_->VerifyStorage(storage, reserved) : qor::result::Ok;
    }

    qor::ResultCode ChangesCommited(IDataStorage* storage, const void* reserved) override {
        const qor::sync::LockGuard guard(lock_);
        return target_ ? target_->ChangesCommited(storage, reserved) : qor::result::Ok;
    }

    void Detach() {
        const qor::sync::LockGuard guard(lock_);
        target_ = nullptr;
    }

private:
    qor::sync::CriticalSection lock_;
    IDataStorageEvents* target_;
};

ScopedDataStorageSubscriber::ScopedDataStorageSubscriber(qor::IServiceLocator* locator, qor::WString path,
                                                         storage::IDataStorageEvents& target)
    : tracer_(qor::GetInterface<qor::ITracer>(locator)),
      path_(std::move(path)),
      proxy_(qor::CreateSimpleObject<DataStorageEventsProxy>(target)),
      subscription_(qor::GetInterface<IDataStorageSubscription>(locator)) {
    const qor::ResultCode answer = subscription_->Subscribe(path_, proxy_.get());
    // The check below raises, and no destructor runs for an object whose constructor has raised,
    // so the proxy is detached here.
    if (qor::Failed(answer)) proxy_->Detach();
    qor::CheckResult(answer, u"the storage refuses the subscription");
}

ScopedDataStorageSubscriber::~ScopedDataStorageSubscriber() {
    const qor::ResultCode answer = subscription_->Unsubscribe(path_, proxy_.get());
    if (qor::Failed(answer)) {
        QOR_TRACE(tracer_, qor::TraceLevel::Error) << "wd::ScopedDataStorageSubscriber::~ScopedDataStorageSubscriber"
                                                   << " m_subscription->Unsubscribe failed, res = " << answer;
    }
    // Done even if unsubscribing failed: a storage that still holds the proxy then no longer
    // reaches the target.
    proxy_->Detach();
}

}  // namespace wd
