#pragma once

#include "api/time_control.h"
#include "api/url_normalizer.h"
#include "api/web_site_control/access_events.h"
#include "api/web_site_control/filters.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control::web_site_control {

class IWhiteListExpander {
public:
    /// Opens the host of `url` to that user. Raises when it cannot.
    virtual void AddUrlToWhiteList(const UserId& userId, const qor::String& url) = 0;

protected:
    ~IWhiteListExpander() = default;
};

/// Asks the product about each denied page, and hands what it grants to the white list.
class WebSiteControlVerdictFeedback : public qor::ObjectBase<wd::web_site_control::IVerdictFeedback> {
public:
    WebSiteControlVerdictFeedback(qor::IServiceLocator* locator, IWhiteListExpander& expander)
        : ObjectBase(locator), services_(locator), expander_(&expander) {}

    qor::ResultCode OnBlockedUrl(const UserId& userId, const qor::String& url, bool isStrictProhibited) override;

    /// The host's filters can keep the feedback for longer than the expander lives. This waits for the grant under way,
    /// so the caller must not hold the expander's lock. Later grants are dropped.
    void Detach();

private:
    /// The normaliser is required of the host, and only held.
    const qor::ServiceProvider<time_control::IDateTimeProvider, IWebSiteControlRequestResolver,
                               network_services::IUrlNormalizer>
        services_;

    qor::sync::CriticalSection lock_;  // not held while the product is asked
    IWhiteListExpander* expander_;
};

}  // namespace wd::parental_control::web_site_control
