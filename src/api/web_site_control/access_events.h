#pragma once

#include "api/web_site_control/settings.h"
#include "qor/system/datetime/datetime.h"

// What the product is told of the sites that users open, and what it is asked. Any thread.

namespace wd::parental_control::web_site_control {

enum class DenialReason : uint32_t { WhiteList = 1, BlackList = 2, Categories = 3, StrictCategories = 4 };

struct WebSiteAccessAllowedEvent {
    PrincipalId principalId;
    qor::WString url;
    qor::datetime::DateTime time;
    wd::web_site_control::CategoryIds categoryIds;  ///< Ascending, each once.
};

struct WebSiteAccessDeniedEvent {
    PrincipalId principalId;
    qor::WString url;
    qor::datetime::DateTime time;
    DenialReason reason{};
    wd::web_site_control::CategoryIds categoryIds;  ///< Ascending, each once.
};

struct IWebSiteAccessAllowedEventSink : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x0c59f861;

    virtual qor::ResultCode OnAccessAllowed(const WebSiteAccessAllowedEvent* event) = 0;
};

struct IWebSiteAccessDeniedEventSink : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x483ac096;

    /// Only for a block page that the user has had in front of them.
    virtual qor::ResultCode OnAccessDenied(const WebSiteAccessDeniedEvent* event) = 0;
};

struct WebSiteAccessRequest {
    PrincipalId principalId;
    qor::WString url;
    qor::datetime::DateTime time;
    DenialReason kind = DenialReason::Categories;  ///< Or `StrictCategories`, whatever the page was denied for.

    // The answer.
    bool granted = false;
    qor::WString grantedUrl;  ///< Its host is opened, and not that of `url`.
};

struct IWebSiteControlRequestResolver : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x281465e0;

    /// May take as long as it needs to ask the parent.
    virtual qor::ResultCode Resolve(WebSiteAccessRequest* request) = 0;
};

}  // namespace wd::parental_control::web_site_control
