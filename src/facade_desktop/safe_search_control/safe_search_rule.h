#pragma once

#include "facade_desktop/safe_search_control/mask.h"
#include "qor/types/string.h"
#include "qor/types/vector.h"

namespace wd::safe_search_control {

/// Requests whose address fits the mask must carry a parameter, such as "safe=active".
class SafeSearchRule {
public:
    SafeSearchRule(Mask mask, std::string rule);

    bool Matches(std::string_view formattedUrl) const { return mask_.Matches(formattedUrl); }

    // Each of these tells whether it changed its argument.

    /// Forces the parameter into a list such as "a=1&b=2". Nothing is decoded.
    bool ApplyRule(std::string& list) const;

    /// Raises `UrlSyntaxError`.
    bool RewriteUrl(qor::String& url) const;
    bool RewritePostData(qor::Bytes& body) const;

private:
    bool IsItsParameter(std::string_view piece) const;

    Mask mask_;
    std::string rule_;
    std::string parameterName_;
};

}  // namespace wd::safe_search_control
