#pragma once

#include <map>

#include "api/web_site_control/access_events.h"
#include "host/desktop/users.h"

namespace host {

namespace site_control = wd::parental_control::web_site_control;

/// The product's report of allowed and denied sites, and the parent who is asked about the denied ones. Step: "grant".
class SiteAccess
    : public Feature,
      public Service<site_control::IWebSiteAccessAllowedEventSink, site_control::IWebSiteAccessDeniedEventSink,
                     site_control::IWebSiteControlRequestResolver> {
public:
    explicit SiteAccess(Host& host);

    /// The answer to the user's next request. All others are refused. Any thread.
    void Grant(const User& user, const qor::WString& url);

    qor::ResultCode OnAccessAllowed(const site_control::WebSiteAccessAllowedEvent* event) override;
    qor::ResultCode OnAccessDenied(const site_control::WebSiteAccessDeniedEvent* event) override;
    qor::ResultCode Resolve(site_control::WebSiteAccessRequest* request) override;

    std::vector<std::string_view> StepKinds() const override { return {"grant"}; }
    Effect Read(const Field& step) override;

    /// Runs before each request is answered. Set before other threads run.
    std::function<void(const site_control::WebSiteAccessRequest&)> onRequest = [](const auto&) {};

private:
    Transcript& transcript_;
    const Users& users_;

    std::mutex lock_;
    std::map<wd::PrincipalId, qor::WString> grants_;
};

}  // namespace host
