#include "api/time_restriction.h"

#include <stdexcept>

#include "qor/rtl/error_handling.h"

namespace wd::services {
namespace {

uint32_t BitIndex(WeekSchedule::TimeOfWeek time) {
    return static_cast<uint32_t>(time.dayOfWeek) * WeekSchedule::HoursPerDay + time.hour;
}

}  // namespace

WeekSchedule::TimeOfWeek::TimeOfWeek(int32_t dayOfWeek, uint8_t hour) : dayOfWeek(dayOfWeek), hour(hour) {
    qor::Check(dayOfWeek >= 0 && dayOfWeek < DaysPerWeek);
    qor::Check(hour < HoursPerDay);
}

WeekSchedule::TimeOfWeek WeekSchedule::GetTimeOfWeek(qor::datetime::DateTime time) {
    const auto local = qor::datetime::ToLocalTime(time);
    return {local.dayOfWeek, static_cast<uint8_t>(local.hour)};
}

bool WeekSchedule::IsActiveTime(TimeOfWeek time) const {
    const uint32_t index = BitIndex(time);
    if (index / 8 >= mask_.size()) throw std::out_of_range("WeekSchedule::IsActiveTime invalid mask position");
    return (mask_[index / 8] >> (index % 8)) & 1;
}

void WeekSchedule::SetTimeActivity(TimeOfWeek time, bool active) {
    const uint32_t index = BitIndex(time);
    if (index / 8 >= mask_.size()) throw std::out_of_range("WeekSchedule::SetTimeActivity invalid mask position");
    const unsigned bit = 1u << (index % 8);
    uint8_t& byte = mask_[index / 8];
    byte = static_cast<uint8_t>(active ? byte | bit : byte & ~bit);
}

void WeekSchedule::SetDayActive(int32_t dayOfWeek) {
    for (uint8_t hour = 0; hour < HoursPerDay; ++hour) SetTimeActivity({dayOfWeek, hour}, true);
}

}  // namespace wd::services
