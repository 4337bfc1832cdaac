#include "facade_desktop/common/response_provider/response_provider_adapter.h"

#include "internal/helpers/process_info/process_wrappers.h"

namespace wd::parental_control {

using wd::web_site_control::FacadeVerdict;

qor::ResultCode ResponseProviderAdapter::ComposeNotificationHtml(const web_site_control::BlockingInfo& blockingInfo,
                                                                 qor::String& htmlResponse) {
    return Boundary([&] {
        const helpers::ProcessCulture culture =
            helpers::ExtractProcessCulture(blockingInfo.processId, *services_.Service<app_ctrl::IProcessMonitor>(),
                                           *services_.Service<app_ctrl::IProcessCultureNameProvider>(),
                                           *services_.Service<app_ctrl::ICultureProvider>());
        const BlockPageParameters parameters{
            .verdict = {.recommendedAction = wd::web_site_control::RecommendedAction::Deny,
                        .reason = blockingInfo.reason,
                        .categories = blockingInfo.categories,
                        .isFinal = true,
                        .isStrictProhibited = blockingInfo.isStrictProhibited},
            .url = blockingInfo.url,
            .secondaryText = blockingInfo.secondaryText};
        qor::CheckResult(CreateGenerator(culture, parameters.verdict)->Generate(&parameters, &htmlResponse));
    });
}

qor::objptr_t<IBlockPageGenerator> WebSiteControlResponseProviderAdapter::CreateGenerator(
    const helpers::ProcessCulture& culture, const FacadeVerdict& verdict) {
    return qor::Fetch(*pages_, &IWebSiteBlockPageProvider::CreateGenerator, &culture, &verdict);
}

}  // namespace wd::parental_control
