#pragma once

#include <string>

#include "computer_control/records.h"
#include "computer_control/singleton.h"
#include "computer_control/time_provider.h"
#include "qor/rtl/guid.h"
#include "qor/services.h"

namespace ComputerControl {

namespace product = wd::parental_control::computer_control;

enum class Severity : uint32_t { WarningCancelled = 0, Warning = 1, FinalWarning = 2 };
enum class ReportAction : uint32_t { Blocked = 0, Normal = 1, Disconnected = 2, ControlChanged = 3 };
enum class SessionAction : uint32_t { Started = 0, Stopped = 1 };

template <class T>
using CSingletonTemplateSl = CSingletonTemplate<T, qor::IServiceLocator*>;

/// Hands warnings, and the starts and stops of sessions, to the product's sinks, on the caller's thread.
class CReportManager final
    : public CSingletonTemplateSl<CReportManager>,
      public qor::ServiceProvider<qor::ITracer, product::IUserSessionStartedEventSink,
                                  product::IUserSessionStoppedEventSink, product::IUserSessionWarningEventSink,
                                  product::IUserSessionFinalWarningEventSink,
                                  product::IUserSessionWarningCancelledEventSink> {
public:
    explicit CReportManager(qor::IServiceLocator* locator) : ServiceProvider(locator) {}

    void AddGuiMessage(const std::string& user, Severity severity, CheckerType type, UnixTime terminateTime) const;

    /// `action` and `sessionUuid` reach only the trace.
    void SendUserSessionEvent(ReportAction action, ControllerType reason, SessionAction sesAction,
                              const std::string& user, const fc::GUID& sessionUuid) const;

private:
    template <class Sink>
    void Publish(const typename Sink::Event& event) const {
        Service<Sink>()->Publish(&event);
    }
};

/// The form in which the product knows a user.
wd::PrincipalId ToPrincipalId(const std::string& user);

/// The form in which computer control does.
std::string ToUserName(const wd::PrincipalId& principalId);

}  // namespace ComputerControl
