#include "facade_desktop/safe_search_control/safe_search_rule.h"

#include <ranges>

#include "qor/network/url.h"

namespace wd::safe_search_control {

SafeSearchRule::SafeSearchRule(Mask mask, std::string rule)
    : mask_(std::move(mask)), rule_(std::move(rule)), parameterName_(rule_.substr(0, rule_.find('='))) {}

bool SafeSearchRule::IsItsParameter(std::string_view piece) const {
    const size_t equals = piece.find('=');
    return equals == piece.npos ? piece == rule_ : piece.substr(0, equals) == parameterName_;
}

bool SafeSearchRule::ApplyRule(std::string& list) const {
    std::string rewritten;
    const auto append = [&](std::string_view piece) { rewritten.append(rewritten.empty() ? "" : "&").append(piece); };

    // Engines differ in which of several occurrences they obey, so every one must be right.
    bool isPresent = false;
    bool isExact = true;
    for (const auto range : std::views::split(list, '&')) {
        const std::string_view piece(range.begin(), range.end());
        if (piece.empty()) continue;
        if (IsItsParameter(piece)) {
            isPresent = true;
            isExact = isExact && piece == rule_;
            append(rule_);
        } else {
            append(piece);
        }
    }
    if (isPresent && isExact) return false;

    if (!isPresent) append(rule_);
    list = std::move(rewritten);
    return true;
}

bool SafeSearchRule::RewriteUrl(qor::String& url) const {
    auto parts = qor::network::ParseUrl(url.view());
    std::string query(parts.query);
    if (!ApplyRule(query)) return false;
    parts.query = query;
    parts.emptyQuery = query.empty();
    url = qor::network::ComposeUrl(parts);
    return true;
}

bool SafeSearchRule::RewritePostData(qor::Bytes& body) const {
    std::string list(body.begin(), body.end());
    if (!ApplyRule(list)) return false;
    body = qor::Bytes(list.begin(), list.end(), body.get_allocator());
    return true;
}

}  // namespace wd::safe_search_control
