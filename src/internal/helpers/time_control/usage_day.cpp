#include "internal/helpers/time_control/usage_day.h"

#include <utility>

namespace wd::helpers {
namespace {

using namespace std::chrono;
using Instant = UsageDay::Instant;

local_seconds Shown(const WallClock& wall, Instant time) {
    const platform::CalendarTime local = wall(time);
    const year_month_day date{year(local.year), month(local.month), day(local.day)};
    return local_days(date) + hours(local.hour) + minutes(local.minute) + seconds(local.second);
}

seconds OffsetAt(const WallClock& wall, Instant time) {
    return Shown(wall, time).time_since_epoch() - time.time_since_epoch();
}

}  // namespace

Instant UsageDay::DayStart(Instant time, const WallClock& wall) {
    const local_days date = floor<days>(Shown(wall, time));

    // Midnight, at the offset in force now and then at the offset in force then: the second finds the moment at which
    // the clock skips midnight. The earliest of them that still shows the date is its first moment.
    Instant first = time;
    Instant candidate = time;
    for (int i = 0; i < 2; ++i) {
        candidate = Instant(date.time_since_epoch() - OffsetAt(wall, candidate));
        if (candidate < first && floor<days>(Shown(wall, candidate)) == date) first = candidate;
    }
    return first;
}

UsageDay::Turn UsageDay::Follow(Instant now, const WallClock& wall) {
    const local_seconds shown = Shown(wall, now);
    const Instant dayStart = DayStart(now, wall);
    const std::optional<local_seconds> before = std::exchange(lastShown_, shown);

    Turn turn = Turn::Same;
    if (BeginsLaterDay(dayStart, wall)) {
        turn = Turn::NewDay;
    } else if (before ? shown < *before - LongestZoneChange : now < *start_) {
        turn = Turn::Corrected;
    }
    if (turn != Turn::Same) start_ = dayStart;
    return turn;
}

WallClock LocalWallClock() {
    return [](Instant time) -> platform::CalendarTime { return qor::datetime::ToLocalTime(ToDateTime(time)); };
}

bool UsageDay::BeginsLaterDay(Instant dayStart, const WallClock& wall) const {
    if (!start_) return true;
    if (dayStart <= *start_) return false;
    return dayStart >= *start_ + days(1) || DayStart(*start_, wall) == *start_;
}

}  // namespace wd::helpers
