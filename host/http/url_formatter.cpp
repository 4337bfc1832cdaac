#include "host/http/url_formatter.h"

#include <charconv>

#include "host/http/served_address.h"
#include "qor/network/url.h"
#include "qor/text/ascii.h"
#include "qor/text/cast.h"

namespace host {
namespace {

/// Decodes the escapes of all characters but those that divide a URL.
std::string DecodeEscapes(std::string_view url) {
    constexpr std::string_view Delimiters = "#%&=?";
    std::string decoded;
    for (; !url.empty(); url.remove_prefix(1)) {
        uint8_t byte = 0;
        const bool isEscape =
            url.size() >= 3 && url[0] == '%' && std::from_chars(&url[1], &url[2] + 1, byte, 16).ptr == &url[2] + 1;
        const bool decodes = isEscape && Delimiters.find(static_cast<char>(byte)) == Delimiters.npos;
        decoded += decodes ? static_cast<char>(byte) : url[0];
        if (decodes) url.remove_prefix(2);
    }
    return decoded;
}

bool IsDefaultPort(std::string_view scheme, std::string_view port) {
    return (qor::text::EqualsIgnoreCase(scheme, "http") && port == "80") ||
           (qor::text::EqualsIgnoreCase(scheme, "https") && port == "443");
}

/// What the server is asked for: no login, no fragment, and no port that the scheme implies.
std::string ServedAddress(std::string_view url) {
    const auto parts = qor::network::ParseUrl(url);
    std::string served = ServedHost(parts.host);
    if (!parts.port.empty() && !IsDefaultPort(parts.scheme, parts.port)) served.append(":").append(parts.port);
    served.append("/").append(ServedPath(parts.path));
    if (!parts.query.empty() || parts.emptyQuery) served.append("?").append(parts.query);
    return served;
}

}  // namespace

qor::ResultCode UrlFormatter::Format(const qor::String& url, uint32_t*, Options options, qor::String* text) {
    return Serve([&] {
        if (options == Options::WithoutScheme) {
            *text = ServedAddress(url.view());
            return;
        }
        const size_t firstDelimiter = url.view().find_first_of(":/?#");
        const bool hasScheme = firstDelimiter != url.npos && url.view().substr(firstDelimiter).starts_with("://");
        const size_t hostEnd =
            std::min(url.view().find_first_of("/?#", hasScheme ? firstDelimiter + 3 : 0), url.size());
        std::string lowered(url.view());
        std::transform(lowered.begin(), lowered.begin() + hostEnd, lowered.begin(), qor::text::ToAsciiLower<char>);
        *text = qor::text::WideToNarrow(qor::text::NarrowToWide(DecodeEscapes(lowered)));
    });
}

}  // namespace host
