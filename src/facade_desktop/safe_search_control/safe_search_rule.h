#pragma once

#include <vector>

#include "facade_desktop/safe_search_control/mask.h"
#include "qor/types/string.h"
#include "qor/types/vector.h"

namespace wd::safe_search_control {

/// Requests whose address fits the mask must carry a parameter, such as "safe=active", or several joined by "&".
class SafeSearchRule {
public:
    SafeSearchRule(Mask mask, std::string_view rule);

    bool Matches(std::string_view formattedUrl) const { return mask_.Matches(formattedUrl); }

    // Each of these tells whether it changed its argument, and none changes its own result again, or the browser would
    // be redirected for ever.

    /// Forces the parameters into a list such as "a=1&b=2". Nothing is decoded.
    bool ApplyRule(std::string& list) const;

    /// Forces the parameters into the query, written and compared as a browser sends them: "p=a b" is written
    /// "p=a%20b", and a query that holds "p=%61%20b" already has it. Raises `UrlSyntaxError`.
    bool RewriteUrl(qor::String& url) const;
    bool RewritePostData(qor::Bytes& body) const;

private:
    using Parameters = std::vector<std::string>;

    /// Each name once, where the rule first names it, with the value that it names last: "p=1&p" forcing both "p=1"
    /// and "p" would rewrite its own result for ever.
    static Parameters DistinctParameters(std::string_view rule);

    Mask mask_;
    Parameters parameters_;
    Parameters queryParameters_;  ///< Those, as a browser sends them.
};

}  // namespace wd::safe_search_control
