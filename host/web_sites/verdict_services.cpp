/*
 * Gathers the features that web-site verdicts rest on and registers the module's two factories
 * with the host's locator. The references are bound in the initialisers, so all of them are in
 * place before either factory is registered.
 */
#include "host/web_sites/verdict_services.h"

#include "api/web_site_control/facade.h"
#include "api/web_site_control/service.h"

namespace host {

// Members are initialised in the order of their declaration, whatever the order here.
VerdictServices::VerdictServices(Host& host)
    : processes(host.Get<Processes>()),
      sites(host.Get<Sites>()),
      dns(host.Get<Dns>()),
      masks(host.Get<UrlMasks>()),
      categorizer(host.Get<Categorizer>()),
      cloud(host.Get<Cloud>()),
      statistics(host.Get<StatisticsSender>()) {
    using namespace wd::class_id;
    host.locator.ProvideModuleClass<wd::services::web_site_control::IWebSiteControlFactory>(WebSiteServiceFactory);
    host.locator.ProvideModuleClass<wd::web_site_control::IWebSiteControlFactory2>(WebSiteControlFacadeFactory,
                                                                                   WebSiteControlFacadeFactory);
}

}  // namespace host
