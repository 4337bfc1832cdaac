#pragma once

#include <map>

#include "api/http/scoped_filter_registrator.h"
#include "facade_desktop/common/response_provider/top_page_response_detector.h"
#include "facade_desktop/parental_control_task/web_site_control/content_blocker_factory.h"
#include "facade_desktop/parental_control_task/web_site_control/settings_converter.h"
#include "facade_desktop/parental_control_task/web_site_control/web_site_control_event_sink.h"
#include "facade_desktop/parental_control_task/web_site_control/web_site_control_verdict_feedback.h"

namespace wd::parental_control::web_site_control {

/// The task's side of web-site control. The verdicts are the facade's; this puts the facade, the host's filters, the
/// block pages and web activity together, and keeps the sites that the product has granted to each user.
/// Any thread. What raises has been traced, and is not rolled back.
class WebSiteControl final : private IWhiteListExpander, private qor::ObjectRootEx {
public:
    explicit WebSiteControl(qor::IServiceLocator* locator);
    WebSiteControl(const WebSiteControl&) = delete;
    WebSiteControl& operator=(const WebSiteControl&) = delete;
    ~WebSiteControl();

    void Start(const WebSiteControlFacadeSettings& settings, const ConnectionFilterRegistration& connectionFilter);

    /// Both do nothing unless it is started.
    void SetSettings(const WebSiteControlFacadeSettings& settings,
                     const ConnectionFilterRegistration& connectionFilter);
    void Stop();

    /// Closes the sites that were granted to the user. Does not raise.
    void OnUserSessionDestroyed(const UserId& userId);

private:
    void UpdateFilters(const WebSiteControlFacadeSettings& settings,
                       const ConnectionFilterRegistration& connectionFilter);
    void RegisterFilters(const WebSiteControlFacadeSettings& settings,
                         const ConnectionFilterRegistration& connectionFilter);
    void UnregisterFilters();
    void UpdateFacadeSettings(const WebSiteControlFacadeSettings& settings);
    const qor::objptr_t<TopPageResponseDetector>& BlockPages();
    void StartWebActivity();
    void EnableContentBlocking();

    void AddUrlToWhiteList(const UserId& userId, const qor::String& url) override;
    void AddDomainToWhiteList(const wd::web_site_control::WebSiteControlUserSettings& user, const qor::String& url);
    void SetWhiteList(const UserId& userId);
    void ClearTemporaryWhiteList(const UserId& userId);
    WebSiteControlFacadeSettings MergeTemporaryWhiteLists(WebSiteControlFacadeSettings settings) const;

    const qor::objptr_t<ContentBlockerFactory> contentBlockerFactory_;
    const qor::objptr_t<WebSiteControlEventSink> eventSink_;
    const qor::objptr_t<WebSiteControlVerdictFeedback> verdictFeedback_;
    const FacadeServices facadeServices_;

    qor::sync::CriticalSection lock_;
    bool isStarted_ = false;
    // Made at the first registration. A page's custom URL lives its minute, however often the filters are registered
    // again in it; only a stop withdraws it.
    qor::objptr_t<TopPageResponseDetector> blockPages_;
    WebSiteControlFacadeSettings settings_;
    std::map<UserId, wd::web_site_control::UrlMasksSettings> temporaryWhiteLists_;  // they outlast a stop
    qor::objptr_t<web_activity::IWebActivity> webActivity_;                         // while started

    // While started with users; else all empty.
    qor::objptr_t<qor::IObject> facade_;
    ConnectionFilterRegistration connectionFilter_;
    pipeline::ScopedFilterRegistrator requestFilter_;
    pipeline::ScopedFilterRegistrator responseFilter_;
};

}  // namespace wd::parental_control::web_site_control
