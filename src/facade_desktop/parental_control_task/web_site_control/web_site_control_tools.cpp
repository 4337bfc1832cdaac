#include "facade_desktop/parental_control_task/web_site_control/web_site_control_tools.h"

#include "api/module.h"
#include "facade_desktop/common/response_provider/response_provider_adapter.h"
#include "facade_desktop/parental_control_task/web_site_control/signing_response_provider.h"

namespace wd::parental_control::web_site_control {
namespace {

using namespace wd::web_site_control;

constexpr FilterFactoryOptions Options;

qor::objptr_t<IFilterFactoryCreator> GetCreator(qor::IServiceLocator* locator) {
    return qor::GetInterface<IFilterFactoryCreator>(locator, IFilterFactoryCreator::instance);
}

qor::objptr_t<IResponseProvider> CreatePageSource(const qor::ObjectRootEx& root) {
    if (const auto product = qor::TryGetInterface<IResponseProvider>(root.Locator())) {
        return qor::CreateSimpleObject<SigningResponseProvider>(root.Locator(), product);
    }
    QOR_TRACE(root.Tracer(), qor::TraceLevel::Progress)
        << "wd::parental_control::web_site_control::IResponseProvider not available via service locator";
    return qor::CreateSimpleObject<WebSiteControlResponseProviderAdapter>(root.Locator());
}

}  // namespace

qor::objptr_t<qor::IObject> CreateFacadeWebSiteControl(qor::IServiceLocator* locator,
                                                       const WebSiteControlFacadeSettings& settings,
                                                       const FacadeServices& services) {
    const auto factory = qor::GetInterface<IWebSiteControlFactory2>(locator, class_id::WebSiteControlFacadeFactory);
    return qor::Fetch(*factory, &IWebSiteControlFactory2::CreateWebSiteControl, &settings, &services);
}

qor::objptr_t<TopPageResponseDetector> CreateResponseProvider(const qor::ObjectRootEx& root,
                                                              TopPageResponseDetector::IEventSink* eventSink) {
    return qor::CreateSimpleObject<TopPageResponseDetector>(root.Locator(), CreatePageSource(root), eventSink);
}

qor::objptr_t<pipeline::IRequestFilterFactory> CreateRequestFilterFactory(qor::IServiceLocator* locator,
                                                                          qor::IObject* facade,
                                                                          const FilterFactoryServices& services) {
    const auto analyzer = qor::query_interface_cast<IWebSiteControlUrlAnalyzer>(facade);
    return qor::Fetch(*GetCreator(locator), &IFilterFactoryCreator::CreateRequestFilterFactory, &Options, &services,
                      analyzer.get());
}

qor::objptr_t<pipeline::IResponseFilterFactory> CreateResponseFilterFactory(qor::IServiceLocator* locator,
                                                                            qor::IObject* facade,
                                                                            const FilterFactoryServices& services) {
    const auto sessions = qor::query_interface_cast<IWebSiteControlFacadeSessionFactory>(facade);
    return qor::Fetch(*GetCreator(locator), &IFilterFactoryCreator::CreateResponseFilterFactory, &Options, &services,
                      sessions.get());
}

}  // namespace wd::parental_control::web_site_control
