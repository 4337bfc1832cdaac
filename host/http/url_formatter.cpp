#include "host/http/url_formatter.h"

#include "qor/text/ascii.h"
#include "qor/text/cast.h"

namespace host {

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
            *text = qor::text::WideToNarrow(qor::text::NarrowToWide(*text));
        }
    });
}

}  // namespace host
