#pragma once

#include "internal/helpers/timer/scoped_repeated_timer.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control {

/// Work for a timer that may use what it does not own: the host can keep it for longer, but once closed it does
/// nothing.
class ClosableRunnable : public qor::ObjectBase<qor::IRunnable> {
public:
    using ObjectBase::ObjectBase;

    /// A failure is traced; the next period runs as usual.
    void Run() final {
        const qor::sync::LockGuard guard(lock_);
        if (!closed_) Boundary([this] { RunOnce(); });
    }

    /// Waits for the run under way.
    void Close() {
        const qor::sync::LockGuard guard(lock_);
        closed_ = true;
    }

private:
    virtual void RunOnce() = 0;

    qor::sync::CriticalSection lock_;
    bool closed_ = false;
};

/// Has the host's timer repeat a runnable. Once it is destroyed, no run is under way and none will come.
class PeriodicJob {
public:
    PeriodicJob(qor::objptr_t<ClosableRunnable> runnable, std::chrono::milliseconds period)
        : runnable_(std::move(runnable)), timer_(Schedule(runnable_, period)) {
        if (timer_.Answer() != qor::result::Ok) {
            QOR_TRACE(runnable_->Tracer(), qor::TraceLevel::Warning)
                << "The host's timer answered " << timer_.Answer() << " to a schedule, which is kept";
        }
    }

    ~PeriodicJob() { runnable_->Close(); }

private:
    /// A timer that refused the runnable may keep it all the same: closed, it leads nowhere.
    static ScopedRepeatedTimer Schedule(const qor::objptr_t<ClosableRunnable>& runnable,
                                        std::chrono::milliseconds period) {
        try {
            return ScopedRepeatedTimer(qor::GetInterface<qor::ITimer>(runnable->Locator()), runnable, period);
        } catch (...) {
            runnable->Close();
            throw;
        }
    }

    const qor::objptr_t<ClosableRunnable> runnable_;
    const ScopedRepeatedTimer timer_;
};

}  // namespace wd::parental_control
