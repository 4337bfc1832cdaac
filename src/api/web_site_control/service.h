#pragma once

#include "api/web_site_control/categorizer.h"
#include "api/web_site_control/content_blocker_session.h"
#include "api/web_site_control/settings.h"
#include "api/web_site_control/url_masks.h"
#include "qor/objptr.h"

// The verdicts for one user.

namespace wd::services::web_site_control {

struct Services {
    qor::objptr_t<IHostResolver> hostResolver;
    qor::objptr_t<url_mask_processing::IUrlParser> urlParser;
    qor::objptr_t<url_mask_processing::IUrlMaskFactory> maskFactory;
};

struct SessionRequest {
    qor::String url;
    qor::String referer;  ///< Empty when there is none.
    uint32_t processId = 0;
    browser_integration::content_blocker::IContentBlockerSession* contentBlockerSession = nullptr;  ///< May be null.
};

/// Follows one response, one call at a time. It keeps the settings with which it began.
struct IWebSiteControlSession : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x4dd0b1bd;

    virtual qor::ResultCode ProcessData(const qor::ByteRange* data) = 0;
    virtual qor::ResultCode EndOfData() = 0;

    /// The verdict so far. That of an ordinary page never becomes final.
    virtual qor::ResultCode GetVerdict(Verdict* verdict) = 0;
};

struct IWebSiteControlSessionFactory2 : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x5e95a748;

    virtual qor::ResultCode CreateSession(const SessionRequest* request, categorizer::ISession2* categorizerSession,
                                          IWebSiteControlSession** session) = 0;
};

/// Judges URLs without their pages, by the settings with which it was made. Any thread.
struct IWebSiteControlUrlAnalyzer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x767e2dc0;

    virtual qor::ResultCode GetVerdict(const char* url, Verdict* verdict) = 0;
};

struct IWebSiteControlUrlAnalyzerFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x4b120fe8;

    /// `*analyzer` must be null.
    virtual qor::ResultCode CreateUrlAnalyzer(categorizer::IUrlCategorizer2* categorizer,
                                              categorizer::IUrlCategorizerAsync2* asyncCategorizer,
                                              IWebSiteControlUrlAnalyzer** analyzer) = 0;
};

struct IWebSiteControlSettings : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x53a72639;

    /// Also forgets the cached verdicts. A mask that the host refuses leaves everything as it was. Any thread.
    virtual qor::ResultCode SetSettings(const WebSiteControlSettings* settings) = 0;
    QOR_UNUSED_SLOT(4)
};

struct IWebSiteControlFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x43983ec9;

    /// The service also answers the ids of the two factories above.
    virtual qor::ResultCode CreateWebSiteControl(const WebSiteControlSettings* settings, const Services* services,
                                                 IWebSiteControlSettings** service) = 0;
};

}  // namespace wd::services::web_site_control
