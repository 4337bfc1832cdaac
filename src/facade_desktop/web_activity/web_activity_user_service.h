#pragma once

#include "facade_desktop/web_activity/web_session_monitor_events.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "qor/rtl/scope_exit.h"

namespace wd::parental_control::web_activity {

using browser_integration::web_session_monitor::IWebSessionMonitor;

/// Keeps one user's events object subscribed. Once the service is gone, or its subscription was refused, the events
/// object publishes nothing, even where the host keeps it.
class WebActivityUserService {
public:
    WebActivityUserService(const UserId& userId, qor::objptr_t<WebSessionMonitorEvents> events,
                           qor::objptr_t<IWebSessionMonitor> monitor)
        : events_(std::move(events)), monitor_(std::move(monitor)), principalId_(helpers::StringToPrincipalId(userId)) {
        qor::ScopeExit close([&] { events_->Close(); });
        qor::CheckResult(monitor_->Subscribe(principalId_, events_.get()));
        close.Dismiss();
    }

    WebActivityUserService(const WebActivityUserService&) = delete;
    WebActivityUserService& operator=(const WebActivityUserService&) = delete;
    ~WebActivityUserService() {
        events_->Close();
        monitor_->Unsubscribe(principalId_, events_.get());
    }

    void SetSettings(const WebActivityUserSettings& settings) { qor::CheckResult(events_->SetSettings(settings)); }
    void ClearIgnoredRestrictions() { events_->ClearIgnoredRestrictions(); }

private:
    const qor::objptr_t<WebSessionMonitorEvents> events_;
    const qor::objptr_t<IWebSessionMonitor> monitor_;
    const PrincipalId principalId_;
};

}  // namespace wd::parental_control::web_activity
