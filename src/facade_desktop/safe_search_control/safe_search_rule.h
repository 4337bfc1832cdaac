#pragma once

#include "facade_desktop/safe_search_control/mask.h"
#include "qor/types/string.h"
#include "qor/types/vector.h"

namespace wd::safe_search_control {

/// Requests whose address fits the mask must carry a parameter, such as "safe=active", or several joined by "&".
class SafeSearchRule {
public:
    SafeSearchRule(Mask mask, std::string rule);

    bool Matches(std::string_view formattedUrl) const { return mask_.Matches(formattedUrl); }

    // Each of these tells whether it changed its argument.

    /// Forces the parameters into a list such as "a=1&b=2". Nothing is decoded. It never changes its own result again,
    /// or the browser would be redirected for ever.
    bool ApplyRule(std::string& list) const;

    /// Raises `UrlSyntaxError`.
    bool RewriteUrl(qor::String& url) const;
    bool RewritePostData(qor::Bytes& body) const;

private:
    Mask mask_;
    std::string rule_;
};

}  // namespace wd::safe_search_control
