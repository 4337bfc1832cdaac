#pragma once

#include "api/http/custom_urls.h"
#include "api/url_normalizer.h"
#include "api/web_site_control/block_pages.h"
#include "qor/object.h"

namespace wd::parental_control {

/// Finds out which block pages the user really sees: what was denied may be a frame, an image or a background request.
/// Each page gets a script that, once the page is the top window and has the focus, loads an image from a custom URL
/// (a CUP URL) that is registered for that page alone, for one minute.
class TopPageResponseDetector : public qor::ObjectBase<web_site_control::IResponseProvider> {
public:
    struct IEventSink : qor::IObject {
        /// At most once for each block page. Any thread.
        virtual qor::ResultCode OnTopPageDetected(const web_site_control::BlockingInfo& blockedPage) = 0;
    };

    TopPageResponseDetector(qor::IServiceLocator* locator, qor::objptr_t<IResponseProvider> responseProvider,
                            qor::objptr_t<IEventSink> eventSink);
    ~TopPageResponseDetector();

    qor::ResultCode ComposeNotificationHtml(const web_site_control::BlockingInfo& blockingInfo,
                                            qor::String& htmlResponse) override;

    /// Unregisters the custom URLs of the pages composed so far before their minute is up. Does not raise.
    void WithdrawPages();

private:
    class CupUrlHandler;
    class CupUrlRegistrations;

    void AddDetection(const web_site_control::BlockingInfo& blockingInfo, qor::String& html);

    const qor::objptr_t<custom_urls::ICustomUrlProcessor> customUrls_;
    const qor::objptr_t<network_services::IUrlNormalizer> normalizer_;
    const qor::objptr_t<IResponseProvider> responseProvider_;
    const qor::objptr_t<IEventSink> eventSink_;
    const qor::objptr_t<CupUrlRegistrations> registrations_;
};

}  // namespace wd::parental_control
