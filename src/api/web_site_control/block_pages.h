#pragma once

#include "api/processes.h"
#include "api/web_site_control/facade.h"

// The pages that stand in for denied ones.

namespace wd::parental_control::web_site_control {

/// A denied page.
struct BlockingInfo {
    qor::String url;
    wd::web_site_control::VerdictReason reason{};
    wd::web_site_control::CategoryVerdicts categories;
    bool isStrictProhibited = false;
    uint32_t processId = 0;
    PrincipalId principalId;
    qor::String secondaryText;  ///< The host's own; handed on to its page generator.
};

/// The product may offer one, and the module hands one to the host's filters.
struct IResponseProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x50d7a9aa;

    /// May append to what `htmlResponse` holds. Any thread.
    virtual qor::ResultCode ComposeNotificationHtml(const BlockingInfo& blockingInfo, qor::String& htmlResponse) = 0;
};

}  // namespace wd::parental_control::web_site_control

namespace wd::parental_control {

struct BlockPageParameters {
    wd::web_site_control::FacadeVerdict verdict;
    qor::String url;
    qor::String secondaryText;
};

struct IBlockPageGenerator : qor::IObject {
    virtual qor::ResultCode Generate(const BlockPageParameters* parameters, qor::String* htmlResponse) = 0;
};

/// Serves when the product offers no `IResponseProvider`.
struct IWebSiteBlockPageProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x665dd2d2;

    virtual qor::ResultCode CreateGenerator(const helpers::ProcessCulture* culture,
                                            const wd::web_site_control::FacadeVerdict* verdict,
                                            IBlockPageGenerator** generator) = 0;
};

}  // namespace wd::parental_control
