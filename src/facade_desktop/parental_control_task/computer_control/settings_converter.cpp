#include "facade_desktop/parental_control_task/computer_control/settings_converter.h"

#include "computer_control/report_manager.h"

namespace wd::parental_control::computer_control {
namespace {

using namespace ComputerControl;

DayScheduleSettings ConvertDay(const TaskDayRestriction& source) {
    DayScheduleSettings day{.useDayLimit = source.useDayLimit,
                            .dayLimitInSeconds = source.dayLimitInSeconds,
                            .useOutage = source.useOutage,
                            .outageRegularityInSeconds = source.outageRegularityInSeconds,
                            .outageDurationInSeconds = source.outageDurationInSeconds,
                            .usePeriods = source.usePeriods};
    for (const auto& [type, from, to] : source.periods) {
        if (type == DayTimeRange::Forbidden) continue;
        day.periodsList.push_back({static_cast<int32_t>(from), static_cast<int32_t>(to)});
    }
    return day;
}

CUserControlSettings ConvertUser(const TaskUserSettings& source) {
    const TaskComputerControlSettings& computer = source.computerControl;
    CUserControlSettings user{.bIsEnabled = source.isEnabled && computer.isEnabled,
                              .m_askToBlock = computer.askToBlock};

    // The task's week begins on Monday, the control's on Sunday.
    const size_t days = computer.schedule.size();
    for (size_t day = 0; day < days; ++day)
        user.scheduleSettings[(day + 1) % days] = ConvertDay(computer.schedule[day]);
    return user;
}

}  // namespace

UserSettingsMap ConvertSettings(const TaskSettings& settings) {
    UserSettingsMap users;
    for (const auto& entry : settings.users) users[ToUserName(entry.principalId)] = ConvertUser(entry.settings);
    return users;
}

}  // namespace wd::parental_control::computer_control
