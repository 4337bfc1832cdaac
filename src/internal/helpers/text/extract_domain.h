#pragma once

#include "qor/network/url.h"

namespace wd::parental_control::web_site_control {

/// The host as it is written: no letter case is folded and no prefix removed. Raises `UrlSyntaxError`.
inline qor::WString ExtractDomain(std::u16string_view url) {
    return qor::WString(qor::network::ParseUrl(url).host);
}

}  // namespace wd::parental_control::web_site_control
