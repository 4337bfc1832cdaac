#pragma once

#include "api/web_site_control/filters.h"
#include "facade_desktop/common/response_provider/top_page_response_detector.h"

// The pieces from which the filters are put together. All of these raise when the host fails.

namespace wd::parental_control::web_site_control {

qor::objptr_t<qor::IObject> CreateFacadeWebSiteControl(
    qor::IServiceLocator* locator, const wd::web_site_control::WebSiteControlFacadeSettings& settings,
    const FacadeServices& services);

/// The top-page detector, in front of the product's own pages, which are signed, or else of the host's generators.
qor::objptr_t<TopPageResponseDetector> CreateResponseProvider(const qor::ObjectRootEx& root,
                                                              TopPageResponseDetector::IEventSink* eventSink);

qor::objptr_t<pipeline::IRequestFilterFactory> CreateRequestFilterFactory(qor::IServiceLocator* locator,
                                                                          qor::IObject* facade,
                                                                          const FilterFactoryServices& services);

qor::objptr_t<pipeline::IResponseFilterFactory> CreateResponseFilterFactory(qor::IServiceLocator* locator,
                                                                            qor::IObject* facade,
                                                                            const FilterFactoryServices& services);

}  // namespace wd::parental_control::web_site_control
