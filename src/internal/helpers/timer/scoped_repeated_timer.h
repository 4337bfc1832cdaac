#pragma once

#include <chrono>

#include "qor/objptr.h"
#include "qor/rtl/error_handling.h"

namespace wd::parental_control {

/// Keeps the host's timer running `runnable` for as long as it lives. A run that has begun may outlast it.
class ScopedRepeatedTimer {
public:
    ScopedRepeatedTimer(qor::objptr_t<qor::ITimer> timer, qor::objptr_t<qor::IRunnable> runnable,
                        std::chrono::milliseconds period)
        : timer_(std::move(timer)),
          runnable_(std::move(runnable)),
          answer_(qor::CheckResult(timer_->ScheduleRepeated(runnable_.get(), static_cast<uint32_t>(period.count())))) {}

    ScopedRepeatedTimer(const ScopedRepeatedTimer&) = delete;
    ScopedRepeatedTimer& operator=(const ScopedRepeatedTimer&) = delete;
    ~ScopedRepeatedTimer() { timer_->Cancel(runnable_.get()); }

    /// What the timer answered: a success, which may be other than `Ok`.
    qor::ResultCode Answer() const { return answer_; }

private:
    const qor::objptr_t<qor::ITimer> timer_;
    const qor::objptr_t<qor::IRunnable> runnable_;
    const qor::ResultCode answer_;
};

}  // namespace wd::parental_control
