#pragma once

#include <stdexcept>
#include <string_view>

#include "qor/types/string.h"

namespace qor::network {

struct UrlSyntaxError : std::logic_error {
    using logic_error::logic_error;
};

/// Views into the text of a URL, which must outlive them. None includes its separator.
template <class Char = char>
struct UrlParts {
    using View = std::basic_string_view<Char>;

    View scheme;
    View login;
    View password;
    View host;  ///< An IPv6 address keeps its brackets.
    View port;
    View path;  ///< After an authority, without its leading slash.
    View query;
    View fragment;

    // Set when the component is there but empty.
    bool emptyLogin = false;
    bool emptyPassword = false;
    bool emptyQuery = false;
    bool emptyFragment = false;
};

/// Lenient: only a few inconsistencies, such as a port without a host, raise `UrlSyntaxError`.
UrlParts<char> ParseUrl(std::string_view url);
UrlParts<char16_t> ParseUrl(std::u16string_view url);

String ExtractUrlPath(std::string_view url);

/// Raises `UrlSyntaxError` for parts that make no URL.
String ComposeUrl(const UrlParts<char>& parts);

}  // namespace qor::network
