#pragma once

#include "api/web_site_control/content_blocker_session.h"
#include "api/web_site_control/settings.h"
#include "api/web_site_control/url_masks.h"
#include "qor/objptr.h"
#include "qor/types/byte_range.h"

// The verdicts for all users, as the host's web-site filters ask for them.

namespace wd::web_site_control {

using services::web_site_control::CategoryReason;
using services::web_site_control::CategoryVerdict;
using services::web_site_control::CategoryVerdicts;
using services::web_site_control::RecommendedAction;
using services::web_site_control::VerdictReason;

struct FacadeVerdict {
    RecommendedAction recommendedAction = RecommendedAction::Allow;
    VerdictReason reason = VerdictReason::NoReason;
    CategoryVerdicts categories;
    bool isFinal = false;
    bool isStrictProhibited = false;  ///< Black-listed, or of a strictly prohibited category.

    bool IsDeny() const { return recommendedAction != RecommendedAction::Allow; }
    bool operator==(const FacadeVerdict&) const = default;
};

struct VerdictEvent {
    qor::String url;
    UserId userId;
    RecommendedAction recommendedAction = RecommendedAction::Allow;
    VerdictReason reason = VerdictReason::NoReason;
    CategoryVerdicts categories;
    bool isFinal = true;
    bool isStrictProhibited = false;  ///< Of a strictly prohibited category; the black list does not count here.

    bool operator==(const VerdictEvent&) const = default;
};

struct IWebSiteControlEventsSink : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xde09d2d4;

    /// The first final verdict of a session, if it comes to one. Any thread.
    virtual qor::ResultCode OnVerdict(const VerdictEvent* event) = 0;
};

/// One HTTP response.
struct FacadeSessionRequest {
    qor::String url;
    qor::String referer;  ///< Empty when the request had none.
    qor::String contentType;
    qor::String hostIp;
    uint32_t categorizerValue = 0;  ///< Handed on to the categoriser.
    uint32_t processId = 0;
    qor::objptr_t<browser_integration::content_blocker::IContentBlockerSession> contentBlockerSession;  ///< Or null.
};

/// One call at a time. It may outlive its settings and the facade.
struct IWebSiteControlFacadeSession : qor::IObject {
    virtual qor::ResultCode ProcessData(const qor::ByteRange* data) = 0;
    virtual qor::ResultCode EndOfData() = 0;

    /// The verdict so far. That of an ordinary page never becomes final.
    virtual qor::ResultCode GetVerdict(FacadeVerdict* verdict) = 0;
};

struct IWebSiteControlFacadeSessionFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x4a950cc2;

    /// A response that is not judged gets a session too: one that allows at once. Any thread.
    virtual qor::ResultCode CreateSession(const UserId& userId, const FacadeSessionRequest* request,
                                          IWebSiteControlFacadeSession** session) = 0;
};

/// One HTTP request.
struct UrlVerdictRequest {
    qor::String url;
    qor::String firstText;   ///< Not read.
    qor::String secondText;  ///< Not read.
    uint32_t processId = 0;
};

struct IWebSiteControlUrlAnalyzer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xbdf57c68;

    /// Always allows. It only asks the cloud, so that the answer is at hand when the response comes. Any thread.
    virtual qor::ResultCode GetVerdict(const UserId& userId, const UrlVerdictRequest* request,
                                       FacadeVerdict* verdict) = 0;
};

struct IWebSiteControlManager2 : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x27d3a873;

    /// Holds for the sessions that follow. After a failure the previous users stay. Any thread.
    virtual qor::ResultCode SetSettings(const WebSiteControlFacadeSettings* settings) = 0;
};

}  // namespace wd::web_site_control

namespace wd::parental_control::web_site_control {

struct FacadeServices {
    qor::objptr_t<wd::web_site_control::IWebSiteControlEventsSink> eventsSink;  ///< May be null.
    qor::objptr_t<services::IHostResolver> hostResolver;
    qor::objptr_t<url_mask_processing::IUrlParser> urlParser;
    qor::objptr_t<url_mask_processing::IUrlMaskFactory> maskFactory;
};

}  // namespace wd::parental_control::web_site_control

namespace wd::web_site_control {

using parental_control::web_site_control::FacadeServices;

/// The locator knows it under the instance `class_id::WebSiteControlFacadeFactory`.
struct IWebSiteControlFactory2 : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x510efbd8;

    /// The facade answers the ids of the manager, the session factory and the URL analyzer.
    virtual qor::ResultCode CreateWebSiteControl(const WebSiteControlFacadeSettings* settings,
                                                 const FacadeServices* services, qor::IObject** facade) = 0;
};

}  // namespace wd::web_site_control
