#include "facade_desktop/safe_search_control/safe_search_rule.h"

#include <ranges>

#include "qor/network/url.h"

namespace wd::safe_search_control {
namespace {

/// Calls `visit` for the pieces of a list such as "a=1&b=2", but not for empty ones.
template <class Visit>
void ForEachPiece(std::string_view list, Visit visit) {
    for (const auto piece : std::views::split(list, '&')) {
        if (!piece.empty()) visit(std::string_view(piece.begin(), piece.end()));
    }
}

bool IsOccurrence(std::string_view piece, std::string_view parameter) {
    const size_t equals = piece.find('=');
    return equals == piece.npos ? piece == parameter
                                : piece.substr(0, equals) == parameter.substr(0, parameter.find('='));
}

void ForceParameter(std::string& list, std::string_view parameter) {
    std::string rewritten;
    const auto append = [&](std::string_view piece) { rewritten.append(rewritten.empty() ? "" : "&").append(piece); };

    // Engines differ in which of several occurrences they obey, so every one must be right.
    bool isPresent = false;
    bool isExact = true;
    ForEachPiece(list, [&](std::string_view piece) {
        if (!IsOccurrence(piece, parameter)) return append(piece);
        isPresent = true;
        isExact = isExact && piece == parameter;
        append(parameter);
    });
    if (isPresent && isExact) return;

    if (!isPresent) append(parameter);
    list = std::move(rewritten);
}

}  // namespace

SafeSearchRule::SafeSearchRule(Mask mask, std::string rule) : mask_(std::move(mask)), rule_(std::move(rule)) {}

bool SafeSearchRule::ApplyRule(std::string& list) const {
    const std::string original = list;
    ForEachPiece(rule_, [&](std::string_view parameter) { ForceParameter(list, parameter); });
    return list != original;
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
