#include "facade_desktop/parental_control_task/dumps.h"

#include "internal/helpers/text/identifiers.h"
#include "internal/helpers/tracer/serializable_to_json.h"

namespace wd::parental_control {
namespace {

void Write(qor::TraceStream& stream, const ApplicationControlUserContext& user) {
    stream << ", dayStartTime: " << user.dayStartTime << ", [\n";
    for (const ApplicationUsageContext& application : user.applications) {
        stream << "{appId: " << helpers::WriteHash16(application.appId) << ", usedTime: " << application.usedTime
               << ", outageStartTime: " << application.outageStartTime << "}\n";
    }
    stream << "]";
}

void Write(qor::TraceStream& stream, const InternetControlUserContext& user) {
    stream << ", usedTime: " << user.usedTime << ", dayStartTime: " << user.dayStartTime.Ticks()
           << ", outagePeriodStartTime: " << user.outagePeriodStartTime.Ticks();
}

void Write(qor::TraceStream& stream, const ComputerControlUserContext& user) {
    stream << ", dayUsageDuration: " << user.dayUsageDuration << ", dayRecorded: " << user.dayRecorded
           << ", outagePeriodStartTime: " << user.outagePeriodStartTime;
}

template <class UserContext>
void WriteUsers(qor::TraceStream& stream, const char* heading, const qor::Vector<UserContext>& users) {
    stream << heading;
    for (const UserContext& user : users) {
        Write(stream << "{userSid: " << user.userSid, user);
        stream << "}\n";
    }
    stream << "]\n";
}

void RemovePersonalInfo(TaskUserSettings& user) {
    user.personalInfo.clear();
    user.keywords.clear();
    user.blackListOfUsers.clear();
    user.whiteListOfUsers.clear();
}

/// Traces the JSON text, and returns the line that closes it.
const char* FormatTaskSettings(const qor::ObjectRootEx& services, TaskSettings settings, bool canWritePersonalInfo) {
    if (!canWritePersonalInfo) {
        for (TaskUserSettingsEntry& entry : settings.users) RemovePersonalInfo(entry.settings);
        for (TaskUserSettings& block : settings.additionalUserSettings) RemovePersonalInfo(block);
    }
    const qor::String json = helpers::SerializableToJson(services.Locator(), settings);
    QOR_TRACE(services.Tracer(), qor::TraceLevel::Progress) << "== Parental control task settings ==\n" << json;
    return "== Parental control task settings end ==";
}

}  // namespace

qor::TraceStream& operator<<(qor::TraceStream& stream, const TaskContext& context) {
    WriteUsers(stream << "{applicationControlContext: ", "users: [\n", context.applicationControlContext);
    WriteUsers(stream << "internetControlContext: ", "userContexts: [\n", context.internetControlContext);
    WriteUsers(stream << "computerControlContext: ", "users: [\n", context.computerControlContext);
    return stream << "}\n";
}

void TraceTaskSettings(const qor::ObjectRootEx& services, const TaskSettings& settings, bool canWritePersonalInfo) {
    QOR_TRACE(services.Tracer(), qor::TraceLevel::Progress)
        << FormatTaskSettings(services, settings, canWritePersonalInfo);
}

}  // namespace wd::parental_control
