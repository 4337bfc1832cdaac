#pragma once

#include "facade_desktop/web_activity/web_session_monitor_events.h"
#include "internal/helpers/user_info/principalid_converters.h"

namespace wd::parental_control::web_activity {

using browser_integration::web_session_monitor::IWebSessionMonitor;

/// Keeps one user's events object subscribed.
class WebActivityUserService {
public:
    WebActivityUserService(const UserId& userId, qor::objptr_t<WebSessionMonitorEvents> events,
                           qor::objptr_t<IWebSessionMonitor> monitor)
        : events_(std::move(events)), monitor_(std::move(monitor)), principalId_(helpers::StringToPrincipalId(userId)) {
        qor::CheckResult(monitor_->Subscribe(principalId_, events_.get()));
    }

    WebActivityUserService(const WebActivityUserService&) = delete;
    WebActivityUserService& operator=(const WebActivityUserService&) = delete;
    ~WebActivityUserService() { monitor_->Unsubscribe(principalId_, events_.get()); }

    void SetSettings(const WebActivityUserSettings& settings) { qor::CheckResult(events_->SetSettings(settings)); }
    void ClearIgnoredRestrictions() { events_->ClearIgnoredRestrictions(); }

private:
    const qor::objptr_t<WebSessionMonitorEvents> events_;
    const qor::objptr_t<IWebSessionMonitor> monitor_;
    const PrincipalId principalId_;
};

}  // namespace wd::parental_control::web_activity
