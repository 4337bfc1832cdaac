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
/// A day's allowance is known by the moment at which it began, and belongs to a date. Where nothing has moved, it
/// begins at the first moment of its date, as the zone in force showed it (the first of two, where the clock goes back
/// over midnight). That moment is all that a saved context keeps, so the rule reads it alone, and a restart or a crash
/// changes nothing.
///
/// A later date's allowance begins once the wall clock shows a later date than the usage's: at that date's first
/// moment, or `LeastBetweenDays` after the last allowance began, whichever is later. Where the last began at a first
/// moment of a date of the zone in force now, as read with `CorrectionLeeway`, `ShortestDay` will do in place of
/// `LeastBetweenDays`, so that a date of 23 hours, or a shorter one of a zone that changed its rules, counts as it
/// reads. So a move of zone, of the clock or of the product's correction, by any amount and either way, neither skips
/// a date that the clock reaches nor gives one twice: an allowance begins no later than the hours of the moves after
/// its date's first moment, and never less than `LeastBetweenDays` after the one before, but at first moments of one
/// zone. A child who moves the zone east by an hour or more each day wins an hour a day, and no more.
///
/// While a control runs, the usage's date is the one that the clock showed when its allowance began, so that moves of
/// any size are read as they were made. Read back from its start alone, as after a restart, the start belongs to the
/// date that it shows if it shows a time before noon, and to the next date if after (the nearer midnight, and so the
/// smaller move of zone), unless only the other reading leaves the start at a midnight of a zone that there can be
/// (`DateOf`).
///
/// A control keeps the start by its own clock and reads it through the product's correction in force, which moves by
/// seconds as the product runs and by minutes now and then; a start read back less than `CorrectionLeeway` from a
/// first moment of a date reads as one (`ReadsAsADayStart`).
///
/// A clock that shows a time further behind the reading before than a change of zone can set it back (any user may
/// move the zone from UTC+14 to UTC-12) was wrong before, and has been put right, which only an administrator may do:
/// the usage goes on, and belongs to the date shown from then on. Without a reading before, as after a restart, so
/// was a clock that shows a moment further before the usage's allowance began than that.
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
    static constexpr std::chrono::hours WestmostOffset{-12};
    static constexpr std::chrono::hours EastmostOffset{14};

    /// The shortest date that a zone has shown since 2010: Casey station put its clock forward by three hours at
    /// midnight on 2016-10-22. Earlier ones were shorter (Vostok's 1994-11-01 had 17 hours, Casey's 1969-01-01 16); a
    /// zone that skips a date skips it whole. A date that begins less than this after the usage's day began is no day
    /// of its own: after a shorter date, the usage goes on into the next, and the date after that begins the new day.
    static constexpr std::chrono::hours ShortestDay{21};

    /// The least time between two allowances, but for first moments of dates of one zone: what a move of zone, clock or
    /// correction may win in a day is the hour that this leaves.
    static constexpr std::chrono::hours LeastBetweenDays{23};

    /// More than the product's correction moves between the keeping of a day's start and its reading back, unless
    /// the clock was set by hours.
    static constexpr std::chrono::hours CorrectionLeeway{1};

    /// No day yet: the first reading begins one.
    UsageDay() = default;

    /// The day whose allowance began at `start`, as a saved context holds it.
    explicit UsageDay(Instant start) : start_(start) {}

    /// Follows the clock to `now`, which `wall` shows as the zone in force does.
    Turn Follow(Instant now, const WallClock& wall);

    bool IsSet() const { return start_.has_value(); }

    /// The moment at which the usage's allowance began. Only for a day that is set.
    Instant Start() const { return *start_; }

    /// The first moment of the date that `wall` shows at `time`: its first midnight, or where the clock skips
    /// midnight, the moment it does. Where midnight is shown twice, the second showing begins nothing. None where the
    /// clock shows no moment as the first of that date, as a clock that answers from two zones may.
    static std::optional<Instant> DayStart(Instant time, const WallClock& wall);

    /// Whether `time` lies less than `CorrectionLeeway` after the first moment of the date that `wall` shows at it, or
    /// before the first moment of the next: as the start of a day does, read through a correction that has moved.
    static bool ReadsAsADayStart(Instant time, const WallClock& wall);

    /// The date to which an allowance that began at `start` belongs, read from its start alone: the date that `wall`
    /// shows at it before noon, the next one from noon on. Where the start lies at a midnight of no zone that there can
    /// be on one of the two (further west than UTC-12 or east than UTC+14, by `CorrectionLeeway` or more), the other.
    static std::chrono::local_days DateOf(Instant start, const WallClock& wall);

private:
    void Begin(Instant start, std::chrono::local_days date);

    std::optional<Instant> start_;
    std::optional<std::chrono::local_days> date_;          // the usage's date; found by `DateOf` where not yet known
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
