#include "facade_desktop/helpers/http/header_fields.h"

#include "qor/rtl/error_handling.h"
#include "qor/text/ascii.h"

namespace wd::http {
namespace {

bool IsPlainMediaType(std::string_view mediaType) {
    return mediaType.find_first_not_of("abcdefghijklmnopqrstuvwxyz,/-") == mediaType.npos;
}

/// Of parameters that are "charset=", one word, and nothing else but blanks.
std::string_view SoleCharset(std::string_view parameters) {
    constexpr std::string_view Name = "charset=";
    parameters = qor::text::TrimLeft(parameters);
    if (!parameters.starts_with(Name)) return {};
    const std::string_view value = parameters.substr(0, parameters.find_last_not_of(' ') + 1).substr(Name.size());
    return value.find_first_of(qor::text::AsciiSpaces) == value.npos ? value : std::string_view();
}

}  // namespace

qor::String ExtractHeaderField(IMessageHeader& header, const char* name) {
    qor::String value;
    const qor::ResultCode answer = header.GetField(name, &value);
    qor::Check(qor::Succeeded(answer) || answer == qor::result::NotFound, u"the header field cannot be read");
    return value;
}

ContentType CrackContentType(std::string_view value) {
    const size_t semicolon = value.find(';');
    ContentType type{qor::String(qor::text::Trim(value.substr(0, semicolon)))};
    if (semicolon != value.npos && IsPlainMediaType(type.mediaType)) {
        type.charset = SoleCharset(value.substr(semicolon + 1));
    }
    return type;
}

}  // namespace wd::http
