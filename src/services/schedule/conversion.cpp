#include "services/schedule/conversion.h"

#include <boost/numeric/conversion/cast.hpp>

namespace wd::services {
namespace {

using parental_control::DayTimeRange;

uint8_t HourOf(uint32_t secondsSinceMidnight) {
    constexpr uint32_t SecondsPerHour = 3600;
    return boost::numeric_cast<uint8_t>(secondsSinceMidnight / SecondsPerHour);
}

DayLimit ConvertDayLimit(const parental_control::TaskDayRestriction& day, int32_t dayOfWeek) {
    return {.dayOfWeek = static_cast<uint32_t>(dayOfWeek),
            .limit = day.useDayLimit ? day.dayLimitInSeconds : DayLimit::WholeDay,
            .outageRegularity = day.useOutage ? day.outageRegularityInSeconds : 0,
            .outageDuration = day.useOutage ? day.outageDurationInSeconds : 0,
            .outageEnabled = day.useOutage};
}

void ApplyPeriod(const DayTimeRange& period, int32_t dayOfWeek, WeekSchedule& schedule) {
    const uint8_t first = HourOf(period.from), end = HourOf(period.to);
    for (uint8_t hour = first; hour < end; ++hour) {
        schedule.SetTimeActivity({dayOfWeek, hour}, period.type != DayTimeRange::Forbidden);
    }
}

}  // namespace

TimeRestriction ConvertWeekRestriction(const parental_control::TaskWeekRestriction& week) {
    TimeRestriction restriction;
    restriction.weekLimits.reserve(week.size());
    int32_t dayOfWeek = 0;
    for (const auto& day : week) {
        dayOfWeek = (dayOfWeek + 1) % WeekSchedule::DaysPerWeek;  // the task's week begins on Monday
        restriction.weekLimits.push_back(ConvertDayLimit(day, dayOfWeek));
        if (day.usePeriods) {
            for (const DayTimeRange& period : day.periods) ApplyPeriod(period, dayOfWeek, restriction.schedule);
        } else {
            restriction.schedule.SetDayActive(dayOfWeek);
        }
    }
    return restriction;
}

}  // namespace wd::services
