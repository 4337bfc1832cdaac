#include "host/http/url_formatter.h"

#include <charconv>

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

}  // namespace

qor::ResultCode UrlFormatter::Format(const qor::String& url, uint32_t*, Options options, qor::String* text) {
    return Serve([&] {
        const size_t firstDelimiter = url.view().find_first_of(":/?#");
        const bool hasScheme = firstDelimiter != url.npos && url.view().substr(firstDelimiter).starts_with("://");
        const size_t hostStart = hasScheme ? firstDelimiter + 3 : 0;
        const size_t hostEnd = std::min(url.view().find_first_of("/?#", hostStart), url.size());

        *text = url.view();
        std::transform(text->begin(), text->begin() + hostEnd, text->begin(), qor::text::ToAsciiLower<char>);
        if (options == Options::WithoutScheme) {
            text->erase(0, hostStart);
        } else {
            *text = qor::text::WideToNarrow(qor::text::NarrowToWide(DecodeEscapes(*text)));
        }
    });
}

}  // namespace host
