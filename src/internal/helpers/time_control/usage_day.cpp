#include "internal/helpers/time_control/usage_day.h"

namespace wd::helpers {
namespace {

using namespace std::chrono;

int64_t DayNumber(const platform::CalendarTime& local) {
    const year_month_day date{year(local.year), month(local.month), day(local.day)};
    return sys_days(date).time_since_epoch().count();
}

seconds WallClockTime(const platform::CalendarTime& local) {
    return days(DayNumber(local)) + hours(local.hour) + minutes(local.minute) + seconds(local.second);
}

}  // namespace

UsageDay::UsageDay(const platform::CalendarTime& local) : day_(DayNumber(local)) {}

UsageDay::Turn UsageDay::Follow(const platform::CalendarTime& now) {
    const int64_t today = DayNumber(now);
    if (IsSet() && today == day_) return Turn::Same;
    if (IsSet() && today < day_ && WallClockTime(now) >= days(day_) - LongestZoneChange) return Turn::Same;
    const bool isLater = !IsSet() || today > day_;
    day_ = today;
    return isLater ? Turn::NewDay : Turn::Corrected;
}

}  // namespace wd::helpers
