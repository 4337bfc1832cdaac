#pragma once

#include "api/web_site_control/block_pages.h"
#include "qor/object.h"

namespace wd::parental_control {

/// Has one of the host's page generators write the block page, in the language of the process that asked.
class ResponseProviderAdapter : public qor::ObjectBase<web_site_control::IResponseProvider> {
public:
    explicit ResponseProviderAdapter(qor::IServiceLocator* locator) : ObjectBase(locator), services_(locator) {}

    qor::ResultCode ComposeNotificationHtml(const web_site_control::BlockingInfo& blockingInfo,
                                            qor::String& htmlResponse) final;

private:
    virtual qor::objptr_t<IBlockPageGenerator> CreateGenerator(const helpers::ProcessCulture& culture,
                                                               const wd::web_site_control::FacadeVerdict& verdict) = 0;

    const qor::ServiceProvider<app_ctrl::IProcessMonitor, app_ctrl::IProcessCultureNameProvider,
                               app_ctrl::ICultureProvider>
        services_;
};

class WebSiteControlResponseProviderAdapter : public ResponseProviderAdapter {
public:
    explicit WebSiteControlResponseProviderAdapter(qor::IServiceLocator* locator)
        : ResponseProviderAdapter(locator), pages_(qor::GetInterface<IWebSiteBlockPageProvider>(locator)) {}

private:
    qor::objptr_t<IBlockPageGenerator> CreateGenerator(const helpers::ProcessCulture& culture,
                                                       const wd::web_site_control::FacadeVerdict& verdict) override;

    const qor::objptr_t<IWebSiteBlockPageProvider> pages_;
};

}  // namespace wd::parental_control
