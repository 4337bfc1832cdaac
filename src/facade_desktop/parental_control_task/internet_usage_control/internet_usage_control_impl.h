#pragma once

#include "api/http/scoped_filter_registrator.h"
#include "api/internet_usage_control.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control::internet_usage_control {

/// Holds a running facade and its filters for the task, and keeps their context when they stop. The product drives
/// internet usage control itself, so the task's slot for this class stays empty. Failures raise.
class InternetUsageControl {
public:
    using Facade = wd::internet_usage_control::IInternetUsageControl;
    using UserContextList = wd::internet_usage_control::UserContextList;

    InternetUsageControl(qor::objptr_t<qor::ITracer> tracer, qor::objptr_t<Facade> facade,
                         pipeline::ScopedFilterRegistrator requestFilter,
                         pipeline::ScopedFilterRegistrator responseFilter);
    ~InternetUsageControl();

    /// Only the first call stops anything; each gives the final context.
    void Stop(UserContextList& context);

    /// Leaves `context` as it is once the facade is gone. May run while another thread stops.
    void GetContext(UserContextList& context) const;

private:
    qor::objptr_t<Facade> GetFacade() const;
    void TryToUpdateContext();
    void UnregisterFilters();

    const qor::objptr_t<qor::ITracer> tracer_;

    qor::sync::CriticalSection stateLock_;
    bool running_;
    pipeline::ScopedFilterRegistrator requestFilter_;
    pipeline::ScopedFilterRegistrator responseFilter_;
    UserContextList context_;

    mutable qor::sync::CriticalSection controlLock_;
    qor::objptr_t<Facade> facade_;
};

}  // namespace wd::parental_control::internet_usage_control
