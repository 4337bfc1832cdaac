#include "computer_control/records.h"

#include "internal/helpers/enum_tools/enum_converter.h"

namespace ComputerControl {
namespace {

qor::TraceStream& operator<<(qor::TraceStream& stream, const DayScheduleSettings& day) {
    stream << "{\nuseDayLimit: " << day.useDayLimit << ", dayLimitInSeconds: " << day.dayLimitInSeconds
           << "\nuseOutage: " << day.useOutage << ", outageRegularityInSeconds: " << day.outageRegularityInSeconds
           << ", outageDurationInSeconds: " << day.outageDurationInSeconds << "\nusePeriods: " << day.usePeriods
           << "\nperiodsList: [";
    for (const auto& [from, to] : day.periodsList) stream << "{" << from << ", " << to << "}";
    return stream << "]\n}";
}

qor::TraceStream& operator<<(qor::TraceStream& stream, const CUserControlSettings& settings) {
    stream << "{\nbIsEnabled: " << settings.bIsEnabled << ", m_askToBlock: " << settings.m_askToBlock
           << ", scheduleSettings:\n[\n";
    for (int index = 0; const auto& day : settings.scheduleSettings) stream << index++ << ": " << day << "\n";
    return stream << "]\n}";
}

}  // namespace

qor::TraceStream& operator<<(qor::TraceStream& stream, const UserSettingsMap& users) {
    stream << "[\n";
    for (const auto& [user, settings] : users) stream << "{\nuser: " << user << ", settings:\n" << settings << "\n}\n";
    return stream << "]";
}

qor::TraceStream& operator<<(qor::TraceStream& stream, const UserContextMap& users) {
    stream << "[\n";
    for (const auto& [user, context] : users) {
        stream << "{ user: " << user << ", context: { DayRecorded: " << static_cast<int32_t>(context.DayRecorded)
               << ", DayUsageDuration: " << static_cast<int32_t>(context.DayUsageDuration)
               << ", OutageStartTime: " << static_cast<int32_t>(context.OutageStartTime) << "} }\n";
    }
    return stream << "]";
}

ControllerType ToControllerType(CheckerType type) {
    constexpr wd::helpers::EnumConverter<CheckerType, ControllerType, 4> Types{{
        {CheckerType::DayLimit, ControllerType::DayLimit},
        {CheckerType::Schedule, ControllerType::Schedule},
        {CheckerType::Outage, ControllerType::Outage},
        {CheckerType::None, ControllerType::None},
    }};
    return Types.Forward(type);
}

}  // namespace ComputerControl
