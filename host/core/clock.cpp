/*
 * Moves simulated time from one due timer to the next, on the thread that calls `Advance`.
 * `Schedule` stores entries with an absolute due time, `TakeDue` sets the uptime to the earliest,
 * and `Advance` runs it and then whatever was posted. Both kinds of callback run with neither lock
 * held, so they may schedule, cancel or post in turn.
 */
#include "host/core/clock.h"

#include <algorithm>
#include <cstdio>

namespace host {

using std::chrono::milliseconds;

std::string FormatDate(DateTime time) {
    const auto local = qor::datetime::ToLocalTime(time);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.year, local.month, local.day);
    return text;
}

std::string FormatTime(DateTime time) {
    const auto local = qor::datetime::ToLocalTime(time);
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.hour, local.minute, local.second);
    return text;
}

qor::ResultCode Clock::Corrector::GetTimeCorrector(ITimeCorrector** out) {
    return Serve([&] { HandOut(*this, out); });
}

qor::ResultCode Clock::Corrector::FromHostTime(const DateTime& time, DateTime* corrected) {
    // With an offset of 5 minutes, 12:00 becomes 12:05; `ToHostTime` leads back to 12:00 only if
    // the offset has not moved since.
    return Serve([&] { *corrected = time + offset.load(); });
}

qor::ResultCode Clock::Corrector::ToHostTime(const DateTime& corrected, DateTime* time) {
    return Serve([&] { *time = corrected - offset.load(); });
}

qor::ResultCode Clock::Timer::ScheduleOnce(qor::IRunnable* runnable, uint32_t delayMs) {
    return Schedule(runnable, delayMs, false);
}

qor::ResultCode Clock::Timer::ScheduleRepeated(qor::IRunnable* runnable, uint32_t periodMs) {
    // An entry with a period of 0 would stay due at the same moment, and the loop in `Advance`
    // would not end.
    return periodMs > 0 ? Schedule(runnable, periodMs, true) : qor::result::InvalidArgument;
}

qor::ResultCode Clock::Timer::Schedule(qor::IRunnable* runnable, uint32_t intervalMs, bool repeats) {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        entries_.push_back({runnable, intervalMs, repeats, Duration(uptime_) + milliseconds(intervalMs)});
    });
}

qor::ResultCode Clock::Timer::Cancel(qor::IRunnable* runnable) {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        std::erase_if(entries_, [&](const Entry& entry) { return entry.runnable == runnable; });
    });
}

std::vector<uint32_t> Clock::Timer::Scheduled() const {
    const std::lock_guard guard(lock_);
    std::vector<uint32_t> intervals;
    for (const Entry& entry : entries_) intervals.push_back(entry.intervalMs);
    return intervals;
}

void Clock::Timer::Clear() {
    // Declared before the guard, so destroyed after it: the runnables are let go once the lock is
    // free.
    std::vector<Entry> dropped;
    const std::lock_guard guard(lock_);
    dropped.swap(entries_);
}

qor::objptr_t<qor::IRunnable> Clock::Timer::TakeDue(Duration limit) {
    const std::lock_guard guard(lock_);
    // Of entries due at the same moment, the one scheduled first wins.
    const auto first = std::ranges::min_element(entries_, {}, &Entry::due);
    const bool isDue = first != entries_.end() && first->due <= limit;
    // The maximum keeps the uptime from going back when `limit` lies before it.
    uptime_ = std::max(uptime_.load(), (isDue ? first->due : limit).count());
    if (!isDue) return nullptr;

    const auto runnable = first->runnable;
    // Counts from the last due time, not from `limit`: from uptime 0, a period of 300 and a limit
    // of 1000 give runs at 300, 600 and 900.
    first->due += milliseconds(first->intervalMs);
    if (!first->repeats) entries_.erase(first);
    return runnable;
}

qor::ResultCode Clock::GetCurrentTime(DateTime* now) {
    return Serve([&] { *now = Now(); });
}

void Clock::Advance(Duration duration) {
    const Duration limit = Uptime() + duration;
    RunPosted();
    while (const auto runnable = timer.TakeDue(limit)) {
        runnable->Run();
        RunPosted();
    }
}

void Clock::Post(std::function<void()> action) {
    const std::lock_guard guard(postedLock_);
    posted_.push_back(std::move(action));
}

void Clock::RunPosted() {
    for (;;) {
        std::unique_lock guard(postedLock_);
        if (posted_.empty()) return;
        const auto action = std::move(posted_.front());
        posted_.pop_front();
        // The action may post another, which this same loop then runs.
        guard.unlock();
        action();
    }
}

}  // namespace host
