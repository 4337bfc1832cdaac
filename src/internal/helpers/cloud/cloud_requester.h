#pragma once

#include "api/web_site_control/url_reputation.h"
#include "qor/services.h"

namespace wd::helpers {

/// Raises when the host has no reputation service, or that refuses.
inline qor::objptr_t<url_reputation::wcc::IUrlReputationRequester> CreateCloudRequester(
    qor::IServiceLocator* locator, url_reputation::wcc::RequesterKind kind) {
    using url_reputation::wcc::IUrlReputationService;
    return qor::Fetch(*qor::GetInterface<IUrlReputationService>(locator), &IUrlReputationService::CreateRequester,
                      &kind);
}

}  // namespace wd::helpers
