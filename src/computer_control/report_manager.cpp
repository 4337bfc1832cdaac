#include "computer_control/report_manager.h"

#include "computer_control/trace.h"
#include "internal/helpers/text/identifiers.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "qor/text/cast.h"

namespace ComputerControl {

using qor::datetime::DateTime;

void CReportManager::AddGuiMessage(const std::string& user, Severity severity, CheckerType type,
                                   UnixTime terminateTime) const {
    TraceMessage(Info,
                 "CComputerControlManager: message to GUI is added to queue: user: %s severity:%d controller type: %d, "
                 "terminate time: %d",
                 user, severity, type, terminateTime);
    const UserSessionWarningEvent warning{ToPrincipalId(user), DateTime::FromUnixSeconds(Now()), ToControllerType(type),
                                          DateTime::FromUnixSeconds(terminateTime)};
    switch (severity) {
        case Severity::WarningCancelled:
            return Publish<product::IUserSessionWarningCancelledEventSink>({warning.userId, warning.timestamp});
        case Severity::Warning: return Publish<product::IUserSessionWarningEventSink>(warning);
        case Severity::FinalWarning: return Publish<product::IUserSessionFinalWarningEventSink>(warning);
    }
}

void CReportManager::SendUserSessionEvent(ReportAction action, ControllerType reason, SessionAction sesAction,
                                          const std::string& user, const fc::GUID& sessionUuid) const {
    TraceMessage(
        Info, "CReportManager::SendUserSessionEvent: action:%d, reason:%d, sesAction:%d, userName:%s, sessionUUID:%s",
        action, reason, sesAction, user, wd::helpers::GuidToString(sessionUuid));
    const UserSessionEvent event{ToPrincipalId(user), DateTime::FromUnixSeconds(Now()), reason};
    if (sesAction == SessionAction::Started) {
        Publish<product::IUserSessionStartedEventSink>(event);
    } else {
        Publish<product::IUserSessionStoppedEventSink>(event);
    }
}

wd::PrincipalId ToPrincipalId(const std::string& user) {
    return wd::helpers::StringToPrincipalId(qor::text::NarrowToWide(user));
}

std::string ToUserName(const wd::PrincipalId& principalId) {
    return qor::text::WideToStdString(wd::helpers::ConvertPrincipalIdToStringSid(principalId));
}

}  // namespace ComputerControl
