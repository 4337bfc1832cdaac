/*
 * Writes reports of allowed and denied sites to the transcript and answers requests for access. A
 * grant, made directly or by a scenario step, waits under the user's principal id until `Resolve`
 * takes it out. A lock guards the waiting grants, because steps and requests may come from
 * different threads.
 */
#include "host/web_sites/site_access.h"

#include "host/scenario/field.h"
#include "host/web_sites/pages.h"
#include "qor/text/cast.h"

namespace host {
namespace {

using namespace site_control;
using qor::text::WideToStdString;

// Whatever is not one of the three named reasons is described as strictly prohibited. Categories
// 22 and 28 give "categories 22, 28".
std::string Explain(const WebSiteAccessDeniedEvent& event) {
    if (event.reason == DenialReason::WhiteList) return "not on the white list";
    if (event.reason == DenialReason::BlackList) return "black list";
    return (event.reason == DenialReason::Categories ? "categories " : "strictly prohibited categories ") +
           ListIds(event.categoryIds);
}

}  // namespace

SiteAccess::SiteAccess(Host& host) : transcript_(host.transcript), users_(host.Get<Users>()) {
    host.locator.Provide<IWebSiteAccessAllowedEventSink>(*this);
    host.locator.Provide<IWebSiteAccessDeniedEventSink>(*this);
    host.locator.Provide<IWebSiteControlRequestResolver>(*this);
}

void SiteAccess::Grant(const User& user, const qor::WString& url) {
    const std::lock_guard guard(lock_);
    // One grant per user: a second one before the next request replaces the first.
    grants_[user.principalId] = url;
}

qor::ResultCode SiteAccess::OnAccessAllowed(const WebSiteAccessAllowedEvent* event) {
    return Serve([&] {
        if (transcript_.IsMuted()) return;
        std::string text = "allowed site reported: " + WideToStdString(event->url);
        if (!event->categoryIds.empty()) text += " (categories " + ListIds(event->categoryIds) + ")";
        transcript_.Add(users_.NameOf(event->principalId), text);
    });
}

qor::ResultCode SiteAccess::OnAccessDenied(const WebSiteAccessDeniedEvent* event) {
    return Serve([&] {
        if (transcript_.IsMuted()) return;
        transcript_.Add(users_.NameOf(event->principalId),
                        "denied site reported: " + WideToStdString(event->url) + " (" + Explain(*event) + ")");
    });
}

qor::ResultCode SiteAccess::Resolve(WebSiteAccessRequest* request) {
    return Serve([&] {
        // Called before the lock is taken, so that the callback may itself call `Grant`; that
        // grant then answers this very request.
        onRequest(*request);
        const std::lock_guard guard(lock_);
        // Taking the entry out makes a grant good for one request. Without one, the request is
        // left as it came. The URL granted is the one from the grant, which may differ from the
        // one asked for.
        const auto grant = grants_.extract(request->principalId);
        if (!grant) return;
        request->granted = true;
        request->grantedUrl = grant.mapped();
        transcript_.Add(users_.NameOf(request->principalId), "is granted " + WideToStdString(grant.mapped()));
    });
}

Effect SiteAccess::Read(const Field& step) {
    if (!step["grant"]) return {};
    // The user and the URL are read now, but the grant is made only when the effect runs.
    return [this, &user = users_.Named(step["user"]), url = step["grant"].Wide()] { Grant(user, url); };
}

}  // namespace host
