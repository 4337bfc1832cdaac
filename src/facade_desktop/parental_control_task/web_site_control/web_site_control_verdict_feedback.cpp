#include "facade_desktop/parental_control_task/web_site_control/web_site_control_verdict_feedback.h"

#include "internal/helpers/user_info/principalid_converters.h"
#include "qor/text/cast.h"

namespace wd::parental_control::web_site_control {

using time_control::IDateTimeProvider;

qor::ResultCode WebSiteControlVerdictFeedback::OnBlockedUrl(const UserId& userId, const qor::String& url,
                                                            bool isStrictProhibited) {
    return Boundary([&] {
        WebSiteAccessRequest request{
            .principalId = helpers::StringToPrincipalId(userId),
            .url = qor::text::NarrowToWide(url),
            .time = qor::Fetch(*services_.Service<IDateTimeProvider>(), &IDateTimeProvider::GetCurrentTime),
            .kind = isStrictProhibited ? DenialReason::StrictCategories : DenialReason::Categories};
        qor::CheckResult(services_.Service<IWebSiteControlRequestResolver>()->Resolve(&request));
        if (!request.granted) return;

        const qor::sync::LockGuard guard(lock_);
        if (expander_) expander_->AddUrlToWhiteList(userId, qor::text::WideToNarrow(request.grantedUrl));
    });
}

void WebSiteControlVerdictFeedback::Detach() {
    const qor::sync::LockGuard guard(lock_);
    expander_ = nullptr;
}

}  // namespace wd::parental_control::web_site_control
