#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "api/time_control.h"
#include "host/core/service.h"
#include "platform/clock.h"
#include "platform/substitution.h"

namespace host {

using qor::datetime::DateTime;
using qor::datetime::Duration;

/// Local time: "2024-03-04" and "15:00:00".
std::string FormatDate(DateTime time);
std::string FormatTime(DateTime time);

/// Simulated time, which passes only when told to, and its timers. They run on the thread that moves the clock, with
/// no lock held. Where the module is linked in, this is its system clock too. It starts at 2024-01-01 00:00 UTC.
class Clock : public Service<wd::time_control::IDateTimeProvider>, private platform::IClock {
public:
    /// Corrected form is host form and `offset`, at first nothing. A product that corrects its clock against a trusted
    /// time moves the offset as it goes, and a scenario or a test may set it at any moment.
    struct Corrector : Service<wd::time_control::ITimeCorrectorProvider, wd::time_control::ITimeCorrector> {
        qor::ResultCode GetTimeCorrector(ITimeCorrector** out) override;
        qor::ResultCode FromHostTime(const DateTime& time, DateTime* corrected) override;
        qor::ResultCode ToHostTime(const DateTime& corrected, DateTime* time) override;

        std::atomic<Duration> offset{Duration(0)};
    };

    class Timer : public Service<qor::ITimer> {
    public:
        qor::ResultCode ScheduleOnce(qor::IRunnable* runnable, uint32_t delayMs) override;
        qor::ResultCode ScheduleRepeated(qor::IRunnable* runnable, uint32_t periodMs) override;
        qor::ResultCode Cancel(qor::IRunnable* runnable) override;

        /// The delays and periods of what waits, in milliseconds and in the order of scheduling.
        std::vector<uint32_t> Scheduled() const;

        /// As when the host's process ends.
        void Clear();

    private:
        friend Clock;

        struct Entry {
            qor::objptr_t<qor::IRunnable> runnable;
            uint32_t intervalMs;
            bool repeats;
            Duration due;
        };

        qor::ResultCode Schedule(qor::IRunnable* runnable, uint32_t intervalMs, bool repeats);

        /// Moves the uptime to the first entry that is due by `limit` and returns it; else to `limit`.
        qor::objptr_t<qor::IRunnable> TakeDue(Duration limit);

        std::atomic<Duration::rep> uptime_ = 0;
        mutable std::mutex lock_;
        std::vector<Entry> entries_;
    };

    qor::ResultCode GetCurrentTime(DateTime* now) override;
    DateTime Now() const { return DateTime(bootTime_) + Uptime(); }

    /// Lets time pass, running the timers that fall due.
    void Advance(Duration duration);
    void AdvanceTo(DateTime time) { Advance(time - Now()); }

    /// Puts the wall clock forward or back, as sleep or a correction does. No timer notices.
    void Set(DateTime time) { bootTime_ = (time - Uptime()).Ticks(); }

    /// For what the host must not do from inside a call of the module's: runs after the timer or the step at hand.
    void Post(std::function<void()> action);
    void RunPosted();

    Corrector corrector;
    Timer timer;

private:
    Duration Uptime() const { return Duration(timer.uptime_); }
    uint64_t SystemTime() override { return Now().Ticks(); }
    uint64_t TickCount() override { return duration_cast<std::chrono::milliseconds>(Uptime()).count(); }

    std::atomic<uint64_t> bootTime_ = DateTime::FromUnixSeconds(1'704'067'200).Ticks();
    platform::Substitution<platform::IClock> asSystemClock_{*this};

    std::mutex postedLock_;
    std::deque<std::function<void()>> posted_;
};

}  // namespace host
