#include "internal/helpers/time_control/usage_day.h"

#include <algorithm>
#include <utility>

namespace wd::helpers {
namespace {

using namespace std::chrono;
using Instant = UsageDay::Instant;

}  // namespace

local_seconds Shown(const WallClock& wall, Instant time) {
    const platform::CalendarTime local = wall(time);
    const year_month_day date{year(local.year), month(local.month), day(local.day)};
    return local_days(date) + hours(local.hour) + minutes(local.minute) + seconds(local.second);
}

namespace {

seconds OffsetAt(const WallClock& wall, Instant time) {
    return Shown(wall, time).time_since_epoch() - time.time_since_epoch();
}

/// The first moment in (`from`, `to`] at which `wall` shows another offset than at `from`, or `to`. The clock is
/// looked at every twelve hours, and a change found to the second: clocks change weeks apart, so a change and its
/// undoing never both fall between two looks.
Instant NextChange(Instant from, Instant to, const WallClock& wall) {
    constexpr seconds Step = hours(12);
    const seconds offset = OffsetAt(wall, from);
    for (Instant looked = from; looked < to;) {
        const Instant next = std::min(looked + Step, to);
        if (OffsetAt(wall, next) != offset) {
            Instant before = looked, after = next;
            while (after - before > 1s) {
                const Instant middle = before + (after - before) / 2;
                (OffsetAt(wall, middle) == offset ? before : after) = middle;
            }
            return after;
        }
        looked = next;
    }
    return to;
}

}  // namespace

std::optional<Instant> UsageDay::DayStart(Instant time, const WallClock& wall) {
    const local_seconds shown = Shown(wall, time);
    const local_days date = floor<days>(shown);

    // The date was first shown no longer ago than its hours so far, and what the clock was set back by meanwhile.
    // Each stretch of one offset shows it first at its midnight, or at the stretch's start where that is later. A
    // zone changes its clock a few times a year; one that seems to change it at every look has no first moment.
    constexpr int MostStretches = 8;
    std::optional<Instant> first;
    const Instant end = time + 1s;
    Instant from = time - (shown - date) - LongestZoneChange;
    // Most of the time the clock has kept one offset throughout, which settles it without a search.
    if (const seconds offset = OffsetAt(wall, from); offset == shown.time_since_epoch() - time.time_since_epoch()) {
        first = std::max(from, Instant(date.time_since_epoch() - offset));
    }
    for (int stretch = 0; stretch < MostStretches && from < end && !first; ++stretch) {
        const Instant to = NextChange(from, end, wall);
        const Instant midnight = Instant(date.time_since_epoch() - OffsetAt(wall, from));
        if (const Instant candidate = std::max(from, midnight); candidate < to && candidate < midnight + days(1)) {
            first = candidate;
        }
        from = to;
    }

    // Only a moment that the clock itself shows as the first of its date is one; a clock that answers otherwise
    // than the stretches said has none to give.
    const auto dateAt = [&](Instant moment) { return floor<days>(Shown(wall, moment)); };
    if (!first || dateAt(*first) != date || dateAt(*first - 1s) >= date) return std::nullopt;
    return first;
}

bool UsageDay::ReadsAsADayStart(Instant time, const WallClock& wall) {
    const std::optional<Instant> own = DayStart(time, wall);
    if (own && time - *own < CorrectionLeeway) return true;
    const std::optional<Instant> next = DayStart(time + CorrectionLeeway - 1s, wall);
    return next && *next > time;
}

local_days UsageDay::DateOf(Instant start, const WallClock& wall) {
    const local_seconds shown = Shown(wall, start);
    const local_days date = floor<days>(shown);
    const seconds sinceMidnight = shown - date;
    // The offset of a zone whose midnight the start is: that of the date shown, or of the next.
    const seconds ofThisDate = OffsetAt(wall, start) - sinceMidnight;
    const bool thisDateMayBe = ofThisDate > WestmostOffset - CorrectionLeeway;
    const bool nextDateMayBe = ofThisDate + days(1) < EastmostOffset + CorrectionLeeway;
    return (thisDateMayBe && sinceMidnight < 12h) || !nextDateMayBe ? date : date + days(1);
}

UsageDay::Turn UsageDay::Follow(Instant now, const WallClock& wall) {
    const std::optional<Instant> dayStart = DayStart(now, wall);
    if (!dayStart) {
        // A clock that cannot say where its date began decides nothing, and its reading is not taken. A first day
        // begins at the reading, so that a day is set; a later one only a full day after it.
        if (start_) return Turn::Same;
        Begin(now, floor<days>(Shown(wall, now)));
        return Turn::NewDay;
    }
    const local_seconds shown = Shown(wall, now);
    const local_days today = floor<days>(shown);
    const std::optional<local_seconds> before = std::exchange(lastShown_, shown);
    if (!start_) {
        Begin(*dayStart, today);
        return Turn::NewDay;
    }
    if (!date_) date_ = DateOf(*start_, wall);

    if (today > *date_) {
        // A date of one zone counts as it reads: one whose allowance began at its first moment, and the next.
        const bool beganAtFirstMoment = ReadsAsADayStart(*start_, wall) && DateOf(*start_, wall) == *date_;
        const seconds least = beganAtFirstMoment ? seconds(ShortestDay) : seconds(LeastBetweenDays);
        const Instant begins = std::max(*dayStart, *start_ + least);
        if (now < begins) return Turn::Same;
        Begin(begins, today);
        return Turn::NewDay;
    }
    if (before ? shown < *before - LongestZoneChange : now < *start_ - LongestZoneChange) {
        Begin(*dayStart, today);
        return Turn::Corrected;
    }
    return Turn::Same;
}

void UsageDay::Begin(Instant start, local_days date) {
    start_ = start;
    date_ = date;
}

WallClock LocalWallClock() {
    return [](Instant time) -> platform::CalendarTime { return qor::datetime::ToLocalTime(ToDateTime(time)); };
}

}  // namespace wd::helpers
