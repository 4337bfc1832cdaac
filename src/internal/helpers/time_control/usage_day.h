#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/calendar.h"
#include "qor/system/datetime/datetime.h"

namespace wd::helpers {

/// What the wall clock shows at a moment, in the zone in force when it is asked.
using WallClock = std::function<platform::CalendarTime(std::chrono::sys_seconds)>;

/// The day to which a control's usage belongs, and the one rule by which that usage follows the clock.
///
/// A day is known by the moment at which it began: the first moment of its date, as the zone in force then showed it
/// (the first of two, where the clock goes back over midnight). That moment is all that a saved context keeps, so the
/// rule reads it alone, and a restart or a crash changes nothing.
///
/// A later day begins at the first moment of the date that the wall clock shows now, once that moment lies after the
/// usage's. If the usage's day reads as having begun at a first moment of a date in the zone in force now too, any
/// later one will do that lies at least `ShortestDay` after it, so a day of 23 or 25 hours counts as it reads.
/// Otherwise the zone has moved since, and the new day must begin a full day of real time after the usage's: a change
/// of zone moves the hour at which a day begins, and never gives one more.
///
/// Where the day's start is kept is where it is read back: a control keeps it by the host's clock, or stores it in host
/// form, and reads it through the product's correction in force. The product moves its correction by seconds as it
/// goes, and by minutes now and then, so a start that reads less than `CorrectionLeeway` from a first moment of a date
/// reads as one (`ReadsAsADayStart`): the same date stays spent, and the next begins at its own first moment. A
/// correction moved by hours, as after a clock set wrong, is read as a move of zone.
///
/// A clock that shows a time further behind the reading before than a change of zone can set it back (any user may
/// move the zone from UTC+14 to UTC-12) was wrong before, and has been put right, which only an administrator may do:
/// the usage goes on, and belongs to the date shown from then on. Without a reading before, as after a restart, so
/// was a clock that shows a moment before the usage's day began, which no change of zone can bring about.
class UsageDay {
public:
    using Instant = std::chrono::sys_seconds;

    enum class Turn {
        Same,       ///< The usage goes on.
        NewDay,     ///< The usage starts afresh: a later day has begun, or the first one.
        Corrected,  ///< The usage goes on, and now belongs to the date shown.
    };

    /// UTC-12 to UTC+14.
    static constexpr std::chrono::hours LongestZoneChange{26};

    /// The shortest date that a zone has shown since 2010: Casey station put its clock forward by three hours at
    /// midnight on 2016-10-22. Earlier ones were shorter (Vostok's 1994-11-01 had 17 hours, Casey's 1969-01-01 16); a
    /// zone that skips a date skips it whole. A date that begins less than this after the usage's day began is no day
    /// of its own: after a shorter date, the usage goes on into the next, and the date after that begins the new day.
    static constexpr std::chrono::hours ShortestDay{21};

    /// More than the product's correction moves between the keeping of a day's start and its reading back, unless
    /// the clock was set by hours. A zone moved by less, east or west, reads the same: its next date begins at its
    /// own first moment.
    static constexpr std::chrono::hours CorrectionLeeway{1};

    /// No day yet: the first reading begins one.
    UsageDay() = default;

    /// The day that began at `start`, as a saved context holds it.
    explicit UsageDay(Instant start) : start_(start) {}

    /// Follows the clock to `now`, which `wall` shows as the zone in force does.
    Turn Follow(Instant now, const WallClock& wall);

    bool IsSet() const { return start_.has_value(); }

    /// The first moment of the usage's day. Only for a day that is set.
    Instant Start() const { return *start_; }

    /// The first moment of the date that `wall` shows at `time`: its first midnight, or where the clock skips
    /// midnight, the moment it does. Where midnight is shown twice, the second showing begins nothing. None where the
    /// clock shows no moment as the first of that date, as a clock that answers from two zones may.
    static std::optional<Instant> DayStart(Instant time, const WallClock& wall);

    /// Whether `time` lies less than `CorrectionLeeway` after the first moment of the date that `wall` shows at it, or
    /// before the first moment of the next: as the start of a day does, read through a correction that has moved.
    static bool ReadsAsADayStart(Instant time, const WallClock& wall);

private:
    bool BeginsLaterDay(Instant dayStart, const WallClock& wall) const;

    std::optional<Instant> start_;
    std::optional<std::chrono::local_seconds> lastShown_;  // the reading before, as the wall clock showed it
};

/// The zone in force, as the system's local time reads it.
WallClock LocalWallClock();

/// What `wall` shows at `time`.
std::chrono::local_seconds Shown(const WallClock& wall, UsageDay::Instant time);

/// Whole seconds: a day's start is one.
inline UsageDay::Instant ToInstant(qor::datetime::DateTime time) {
    return UsageDay::Instant(std::chrono::seconds(time.ToUnixSeconds()));
}

inline qor::datetime::DateTime ToDateTime(UsageDay::Instant time) {
    return qor::datetime::DateTime::FromUnixSeconds(time.time_since_epoch().count());
}

/// The most that one day's usage can hold: its 24 hours, and as many more as a move of zone keeps the day going.
inline constexpr std::chrono::seconds LongestDayUsage = std::chrono::days(1) + UsageDay::LongestZoneChange;

/// A day's usage as a saved context holds it. `isImpossible` where no day can hold it, which only a damaged store or
/// another writer gives: it is then read as a day spent whole, so that the limit stays in force, and the caller
/// traces it.
struct StoredUsage {
    std::chrono::seconds used{};
    bool isImpossible = false;
};

constexpr StoredUsage ReadStoredUsage(int64_t seconds) {
    if (seconds < 0 || seconds > LongestDayUsage.count()) return {LongestDayUsage, true};
    return {std::chrono::seconds(seconds)};
}

/// Whole seconds of usage to store, never more than a day holds: sums of stored and counted time cannot wrap.
template <class Rep, class Period>
constexpr uint32_t ToStoredSeconds(std::chrono::duration<Rep, Period> used) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(used);
    return static_cast<uint32_t>(std::clamp(seconds, std::chrono::seconds(0), LongestDayUsage).count());
}

/// Whether a break that began `sinceStart` ago holds now, for breaks of `length`. A start that lies ahead by less than
/// a break, as a clock set back a little leaves it, holds as if the clock were right; one further ahead, as a damaged
/// store or a clock set back further leaves it, is none, and freezes nothing until the clock reaches it.
template <class Rep, class Period>
constexpr bool IsInBreak(std::chrono::duration<Rep, Period> sinceStart, std::chrono::duration<Rep, Period> length) {
    return sinceStart < length && -sinceStart < length;
}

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
