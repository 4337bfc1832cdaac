#include "services/web_site_control/trace_formats.h"

#include <span>

namespace wd::services::web_site_control {
namespace {

// In the order of the values.
constexpr const char* VerdictReasonNames[] = {"NoReason", "WhiteList", "ExclusiveWhiteList", "BlackList", "Categories"};
constexpr const char* CategoryReasonNames[] = {"NoReason", "Database", "Heuristic", "Cloud"};

template <class Reason>
auto Named(Reason reason, std::span<const char* const> names) {
    return [names, value = static_cast<uint32_t>(reason)](qor::TraceStream& stream) {
        value < names.size() ? stream << names[value] : stream << "Unknown reason (" << value << ")";
    };
}

auto Listed(const UrlMasksSettings& masks) {
    return [&masks](qor::TraceStream& stream) {
        for (const UrlMaskSettings& mask : masks) {
            stream << "{ needExpandMask:" << mask.needExpandMask << ", urlMask:" << mask.urlMask << " } ";
        }
    };
}

auto Listed(const CategoryIds& ids) {
    return [&ids](qor::TraceStream& stream) {
        for (const CategoryId id : ids) stream << "{ " << id << " } ";
    };
}

}  // namespace

qor::TraceStream& operator<<(qor::TraceStream& stream, const Verdict& verdict) {
    stream << "{ action: " << (verdict.IsDeny() ? "deny" : "allow")
           << ", reason: " << Named(verdict.reason, VerdictReasonNames) << ", categories: ";
    for (const CategoryVerdict& category : verdict.categories) {
        stream << "{ reason:" << Named(category.reason, CategoryReasonNames) << ", id:" << category.id << " }";
    }
    return stream << " }";
}

qor::TraceStream& operator<<(qor::TraceStream& stream, const WebSiteControlSettings& settings) {
    stream << "{ ";
    stream << " { allowWhiteListOnly: " << settings.allowWhiteListOnly << " } ";
    stream << " { whiteList: " << Listed(settings.whiteList) << " } ";
    stream << " { blackList: " << Listed(settings.blackList) << " } ";
    stream << " { denyCategories: " << Listed(settings.denyCategories) << " } ";
    stream << " { useVerdictCache: " << settings.useVerdictCache << " } ";
    stream << " { maxVerdictCacheSize: " << settings.maxVerdictCacheSize << " } ";
    return stream << " }";
}

}  // namespace wd::services::web_site_control
