#include "services/schedule/printers.h"

namespace wd::services {
namespace {

qor::TraceStream& DayOfWeekName(qor::TraceStream& stream, int32_t day) {
    constexpr const char* Names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return day >= 0 && day < WeekSchedule::DaysPerWeek ? stream << Names[day] : stream << "Unknown dayOfWeek: " << day;
}

qor::TraceStream& PrintWeekSchedule(qor::TraceStream& stream, const WeekSchedule& schedule) {
    constexpr uint8_t HoursPerGroup = 8;
    for (int32_t day = 0; day < WeekSchedule::DaysPerWeek; ++day) {
        DayOfWeekName(stream << " \n", day) << " :";
        for (uint8_t hour = 0; hour < WeekSchedule::HoursPerDay; ++hour) {
            if (hour != 0 && hour % HoursPerGroup == 0) stream << ' ';
            stream << schedule.IsActiveTime({day, hour});
        }
    }
    return stream;
}

qor::TraceStream& PrintDayLimit(qor::TraceStream& stream, const DayLimit& day) {
    return stream << "limit:" << day.limit << ", outageEnabled:" << day.outageEnabled
                  << ", outageRegularity:" << day.outageRegularity << ", outageDuration:" << day.outageDuration;
}

qor::TraceStream& PrintWeekLimits(qor::TraceStream& stream, const qor::Vector<DayLimit>& limits) {
    stream << "{ ";
    for (const DayLimit& day : limits) {
        DayOfWeekName(stream << "\n", static_cast<int32_t>(day.dayOfWeek)) << " :";
        PrintDayLimit(stream, day);
    }
    return stream << " }";
}

}  // namespace

qor::TraceStream& PrintTimeRestriction(qor::TraceStream& stream, const TimeRestriction& restriction) {
    stream << "{ ";
    PrintWeekLimits(stream << "\n weekLimits:", restriction.weekLimits);
    PrintWeekSchedule(stream << "\n schedule:", restriction.schedule);
    return stream << " }";
}

}  // namespace wd::services
