#pragma once

#include <string>

#include "api/time_control.h"
#include "api/web_site_control/access_events.h"
#include "facade_desktop/common/response_provider/top_page_response_detector.h"

namespace wd::parental_control::web_site_control {

/// Tells the product of the pages that users have opened, and of the block pages that they have seen.
class WebSiteControlEventSink
    : public qor::ObjectBase<wd::web_site_control::IWebSiteControlEventsSink, TopPageResponseDetector::IEventSink> {
public:
    /// The browser opens its start page unasked, so a denial of an address that begins with `startPage` is not
    /// reported. An empty one matches nothing.
    WebSiteControlEventSink(qor::IServiceLocator* locator, std::string_view startPage);

    qor::ResultCode OnVerdict(const wd::web_site_control::VerdictEvent* event) override;
    qor::ResultCode OnTopPageDetected(const BlockingInfo& blockedPage) override;

private:
    bool IsStartPage(std::string_view url) const;
    qor::datetime::DateTime Now() const;

    const std::string startPage_;
    const qor::objptr_t<time_control::IDateTimeProvider> clock_;
    const qor::objptr_t<IWebSiteAccessAllowedEventSink> allowedSink_;
    const qor::objptr_t<IWebSiteAccessDeniedEventSink> deniedSink_;
};

}  // namespace wd::parental_control::web_site_control
