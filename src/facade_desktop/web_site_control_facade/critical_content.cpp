#include "facade_desktop/web_site_control_facade/critical_content.h"

#include "qor/network/url.h"
#include "qor/text/ascii.h"
#include "qor/trace.h"

namespace wd::web_site_control {
namespace {

using qor::text::EqualsIgnoreCase;

/// Prefixes, so that parameters and "+xml" may follow.
constexpr std::string_view NonCriticalContentTypes[] = {
    "application/x-javascript",
    "application/javascript",
    "application/json",
    "application/rss",
    "application/xml",
    "application/xhtml",
    "text/css",
    "text/json",
    "text/x-json",
    "text/xml",
    "application/x-font-ttf",
    "application/x-font-truetype",
    "application/x-font-opentype",
    "application/font-woff",
    "application/font-woff2",
    "application/vnd.ms-fontobject",
    "application/font-sfnt",
};

constexpr std::string_view NonCriticalRefererExtension = ".css";

bool IsNonCriticalContentType(std::string_view contentType) {
    return std::ranges::any_of(NonCriticalContentTypes, [&](std::string_view prefix) {
        return EqualsIgnoreCase(contentType.substr(0, prefix.size()), prefix);
    });
}

bool IsCriticalReferer(std::string_view referer) {
    try {
        const std::string_view path = qor::network::ParseUrl(referer).path;
        const size_t extension = path.size() - std::min(path.size(), NonCriticalRefererExtension.size());
        return !EqualsIgnoreCase(path.substr(extension), NonCriticalRefererExtension);
    } catch (const qor::network::UrlSyntaxError&) {
        return true;  // the client writes the referer, and must not escape judgement by it
    }
}

}  // namespace

bool IsCriticalForProcessing(const FacadeSessionRequest& request, qor::ITracer* tracer) {
    const auto skip = [&](const char* what, const qor::String& value) {
        QOR_TRACE(tracer, qor::TraceLevel::Progress)
            << "Processing for url [" << request.url << "] will be skipped due to non-critical " << what << value;
        return false;
    };
    if (IsNonCriticalContentType(request.contentType)) return skip("content type: ", request.contentType);
    if (!IsCriticalReferer(request.referer)) return skip("referer file extension: ", request.referer);
    return true;
}

}  // namespace wd::web_site_control
