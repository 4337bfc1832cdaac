#pragma once

#include "api/http/pipeline.h"
#include "api/web_site_control/block_pages.h"
#include "api/web_site_control/content_blocker.h"

// The HTTP filters of web-site control are the host's. The module gives them what they work with, and registers them.

namespace wd::web_site_control {

struct IVerdictFeedback : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xfeeb4f13;

    /// Asks the product whether the user may open the site after all, and if so opens it for the requests that follow.
    /// That changes the facade's settings, so the caller holds no lock. Any thread.
    virtual qor::ResultCode OnBlockedUrl(const UserId& userId, const qor::String& url, bool isStrictProhibited) = 0;
};

}  // namespace wd::web_site_control

namespace wd::parental_control::web_site_control {

/// A service of the host's that Tutelix only hands on to the filters.
struct IFilterSupport : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x5ba2faa7;
};

/// What they mean is the host's affair.
struct FilterFactoryOptions {
    uint8_t first = 0;
    uint8_t second = 1;
};

struct FilterFactoryServices {
    qor::objptr_t<wd::web_site_control::IVerdictFeedback> verdictFeedback;
    qor::objptr_t<IResponseProvider> responseProvider;
    qor::objptr_t<qor::IObject> reserved;
    qor::objptr_t<IFilterSupport> support;
    qor::objptr_t<wd::web_site_control::IContentBlockerFactory> contentBlockerFactory;  ///< Only for responses.
};

struct IFilterFactoryCreator : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x8d1c3407;
    static constexpr uint32_t instance = 0x7ca11cab;

    virtual qor::ResultCode CreateRequestFilterFactory(const FilterFactoryOptions* options,
                                                       const FilterFactoryServices* services,
                                                       wd::web_site_control::IWebSiteControlUrlAnalyzer* analyzer,
                                                       pipeline::IRequestFilterFactory** factory) = 0;

    virtual qor::ResultCode CreateResponseFilterFactory(
        const FilterFactoryOptions* options, const FilterFactoryServices* services,
        wd::web_site_control::IWebSiteControlFacadeSessionFactory* sessions,
        pipeline::IResponseFilterFactory** factory) = 0;
};

}  // namespace wd::parental_control::web_site_control
