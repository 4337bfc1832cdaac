#include "facade_desktop/parental_control_task/web_site_control/signing_response_provider.h"

namespace wd::parental_control::web_site_control {
namespace {

// In the order of their enumerations.
constexpr std::string_view ComponentWords[] = {"AntiPhishing", "AntiMalware", "ParentalControl"};
constexpr std::string_view SourceWords[] = {"Database", "Cloud", "Heuristic", "UserList"};

template <class Enum>
std::string_view WordFor(Enum value, std::span<const std::string_view> words) {
    const auto index = static_cast<size_t>(value);
    return index < words.size() ? words[index] : "";
}

}  // namespace

qor::String ComposeMarker(const ResponseTemplateMarker& marker) {
    return qor::String("<!-- TW-WD-ResponseTemplate ") + WordFor(marker.component, ComponentWords) +
           WordFor(marker.source, SourceWords) + (marker.silent ? "SilentVerdict" : "") + " -->";
}

ResponseTemplateVerdictSource GetVerdictSource(const BlockingInfo& blockingInfo) {
    using namespace wd::web_site_control;
    using Source = ResponseTemplateVerdictSource;
    const auto names = [&](CategoryReason reason) {
        return std::ranges::count(blockingInfo.categories, reason, &CategoryVerdict::reason) != 0;
    };

    if (blockingInfo.reason != VerdictReason::Categories) return Source::UserList;
    if (names(CategoryReason::Database)) return Source::Database;
    if (names(CategoryReason::Heuristic)) return Source::Heuristic;
    qor::Check(names(CategoryReason::Cloud), u"a verdict by categories names no source of them");
    return Source::Cloud;
}

qor::ResultCode SigningResponseProvider::ComposeNotificationHtml(const BlockingInfo& blockingInfo,
                                                                 qor::String& htmlResponse) {
    return Boundary([&] {
        qor::CheckResult(inner_->ComposeNotificationHtml(blockingInfo, htmlResponse));
        htmlResponse += ComposeMarker(
            {.component = ResponseTemplateComponent::ParentalControl, .source = GetVerdictSource(blockingInfo)});
    });
}

}  // namespace wd::parental_control::web_site_control
