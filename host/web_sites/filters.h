#pragma once

#include "api/web_site_control/filters.h"
#include "host/desktop/processes.h"
#include "host/web_sites/custom_urls.h"
#include "host/web_sites/site_access.h"

namespace host {

/// The HTTP filters of web-site control, with all the services that the task's side of that control asks for.
///
/// The request filter answers custom URLs; about any other it asks the facade once, and passes it on. The response
/// filter holds the body back until the verdict is final or the body has ended, and then obeys it. A response that
/// cannot be judged is refused by the pipeline; a denied one for which there is no page ends its connection.
class WebSiteFilters : public Feature,
                       public Service<site_control::IFilterFactoryCreator, site_control::IFilterSupport> {
public:
    explicit WebSiteFilters(Host& host);

    qor::ResultCode CreateRequestFilterFactory(const site_control::FilterFactoryOptions* options,
                                               const site_control::FilterFactoryServices* services,
                                               wd::web_site_control::IWebSiteControlUrlAnalyzer* analyzer,
                                               wd::pipeline::IRequestFilterFactory** factory) override;

    qor::ResultCode CreateResponseFilterFactory(const site_control::FilterFactoryOptions* options,
                                                const site_control::FilterFactoryServices* services,
                                                wd::web_site_control::IWebSiteControlFacadeSessionFactory* sessions,
                                                wd::pipeline::IResponseFilterFactory** factory) override;

    /// Hears the verdict that a response filter obeys, and how many chunks that took. Set before other threads run.
    std::function<void(const wd::web_site_control::FacadeVerdict&, size_t chunks)> onDecision = [](auto&, size_t) {};

private:
    Host& host_;
    Processes& processes_;
    const CustomUrls& customUrls_;
};

}  // namespace host
