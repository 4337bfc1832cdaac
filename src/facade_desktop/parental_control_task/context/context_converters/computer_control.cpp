#include "facade_desktop/parental_control_task/context/context_converters/computer_control.h"

#include "qor/text/cast.h"

namespace wd::parental_control::context_converters {

ComputerControl::UserContextMap ToComputerControlContext(const TaskContext& context) {
    ComputerControl::UserContextMap users;
    for (const ComputerControlUserContext& entry : context.computerControlContext) {
        users[qor::text::WideToStdString(entry.userSid)] = {.DayUsageDuration = entry.dayUsageDuration,
                                                            .OutageStartTime = entry.outagePeriodStartTime,
                                                            .DayRecorded = entry.dayRecorded};
    }
    return users;
}

void FromComputerControlContext(const ComputerControl::UserContextMap& users, TaskContext& context) {
    auto& entries = context.computerControlContext;
    for (const auto& [sid, user] : users) {
        const UserId userSid = qor::text::NarrowToWide(sid);
        const auto known = std::ranges::find_if(entries, [&](const auto& entry) { return entry.userSid == userSid; });
        ComputerControlUserContext& entry = known != entries.end() ? *known : entries.emplace_back();
        entry = {.userSid = userSid,
                 .dayUsageDuration = user.DayUsageDuration,
                 .dayRecorded = user.DayRecorded,
                 .outagePeriodStartTime = user.OutageStartTime};
    }
}

}  // namespace wd::parental_control::context_converters
