#pragma once

#include <chrono>
#include <cstdint>

#include "platform/calendar.h"

namespace wd::helpers {

/// The local day to which a control's usage belongs, and the one rule by which that usage follows the clock.
///
/// A day begins only when the wall clock shows a later date than the usage's. A clock that shows an earlier date keeps
/// the usage where it is, as long as it lies behind the start of the usage's day by no more than a change of zone can
/// set it back: any user may move the zone from UTC+14 to UTC-12, and must not win a day by it. A clock that lies
/// further behind was wrong before, and has been put right (which only an administrator may do): the usage moves to
/// the date shown now, and days begin from there as usual. Dates and times are taken as the wall clock shows them, so a
/// day of 23 or 25 hours, a midnight that the clock skips or shows twice and a change of zone all count as it reads.
class UsageDay {
public:
    enum class Turn {
        Same,       ///< The usage goes on.
        NewDay,     ///< The usage starts afresh: a later day has begun, or the first one.
        Corrected,  ///< The usage goes on, and now belongs to the date shown.
    };

    /// UTC-12 to UTC+14.
    static constexpr std::chrono::hours LongestZoneChange{26};

    /// No day yet: the first reading begins one.
    UsageDay() = default;

    /// The day whose date `local` shows.
    explicit UsageDay(const platform::CalendarTime& local);

    /// Follows the wall clock to `now`.
    Turn Follow(const platform::CalendarTime& now);

    bool IsSet() const { return day_ != None; }

private:
    static constexpr int64_t None = INT64_MIN;

    int64_t day_ = None;  // days since 1970-01-01
};

/// Periodic checks come every few seconds. A gap between two readings of the clock that is far longer is no use: the
/// machine slept, or the clock was put forward. A minute leaves room for a timer that runs late on a busy machine.
inline constexpr std::chrono::seconds LongestCheckGap{60};

template <class Duration>
struct Elapsed {
    Duration use{};      ///< What counts as use.
    bool isGap = false;  ///< Time passed, too much of it to be use.
};

/// What counts as use between two readings of the clock, `passed` apart: nothing if the clock went back, nor after a
/// gap; the next count begins at the later reading either way.
template <class Rep, class Period>
constexpr Elapsed<std::chrono::duration<Rep, Period>> UseBetweenReadings(std::chrono::duration<Rep, Period> passed) {
    if (passed <= passed.zero()) return {};
    if (passed > LongestCheckGap) return {.isGap = true};
    return {.use = passed};
}

}  // namespace wd::helpers
