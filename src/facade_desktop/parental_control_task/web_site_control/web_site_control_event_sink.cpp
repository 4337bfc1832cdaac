#include "facade_desktop/parental_control_task/web_site_control/web_site_control_event_sink.h"

#include "internal/helpers/enum_tools/enum_converter.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "qor/text/ascii.h"
#include "qor/text/cast.h"

namespace wd::parental_control::web_site_control {
namespace {

using namespace wd::web_site_control;

constexpr helpers::EnumConverter<VerdictReason, DenialReason, 4> Reasons{{
    {VerdictReason::WhiteList, DenialReason::WhiteList},
    {VerdictReason::ExclusiveWhiteList, DenialReason::WhiteList},
    {VerdictReason::BlackList, DenialReason::BlackList},
    {VerdictReason::Categories, DenialReason::Categories},
}};

DenialReason ReasonOf(const BlockingInfo& page) {
    const DenialReason reason = Reasons.Forward(page.reason);
    return reason == DenialReason::Categories && page.isStrictProhibited ? DenialReason::StrictCategories : reason;
}

/// The client writes the URL, and must not keep a visit out of the reports with a byte that is not UTF-8.
qor::WString ReportedUrl(std::string_view url) {
    return qor::text::NarrowToWide(url);
}

CategoryIds IdsOf(const CategoryVerdicts& categories) {
    CategoryIds ids;
    for (const CategoryVerdict& category : categories) ids.push_back(category.id);
    std::ranges::sort(ids);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace

WebSiteControlEventSink::WebSiteControlEventSink(qor::IServiceLocator* locator, std::string_view startPage)
    : ObjectBase(locator),
      startPage_(startPage),
      clock_(qor::GetInterface<time_control::IDateTimeProvider>(locator)),
      allowedSink_(qor::GetInterface<IWebSiteAccessAllowedEventSink>(locator)),
      deniedSink_(qor::GetInterface<IWebSiteAccessDeniedEventSink>(locator)) {}

qor::ResultCode WebSiteControlEventSink::OnVerdict(const VerdictEvent* event) {
    return Boundary([&] {
        qor::Check(event);
        // A denial counts only once its block page has been seen.
        if (event->recommendedAction != RecommendedAction::Allow) return qor::result::Ok;

        const WebSiteAccessAllowedEvent allowed{.principalId = helpers::StringToPrincipalId(event->userId),
                                                .url = ReportedUrl(event->url),
                                                .time = Now(),
                                                .categoryIds = IdsOf(event->categories)};
        return allowedSink_->OnAccessAllowed(&allowed);
    });
}

qor::ResultCode WebSiteControlEventSink::OnTopPageDetected(const BlockingInfo& blockedPage) {
    return Boundary([&] {
        if (IsStartPage(blockedPage.url)) {
            QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "Not notifying the product about the Edge start page";
            return qor::result::Ok;
        }
        const WebSiteAccessDeniedEvent denied{.principalId = blockedPage.principalId,
                                              .url = ReportedUrl(blockedPage.url),
                                              .time = Now(),
                                              .reason = ReasonOf(blockedPage),
                                              .categoryIds = IdsOf(blockedPage.categories)};
        return deniedSink_->OnAccessDenied(&denied);
    });
}

bool WebSiteControlEventSink::IsStartPage(std::string_view url) const {
    return !startPage_.empty() && qor::text::EqualsIgnoreCase(url.substr(0, startPage_.size()), startPage_);
}

qor::datetime::DateTime WebSiteControlEventSink::Now() const {
    return qor::Fetch(*clock_, &time_control::IDateTimeProvider::GetCurrentTime);
}

}  // namespace wd::parental_control::web_site_control
