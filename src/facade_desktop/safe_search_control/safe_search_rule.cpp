#include "facade_desktop/safe_search_control/safe_search_rule.h"

#include <ranges>

#include <boost/algorithm/string/replace.hpp>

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

std::string_view NameOf(std::string_view parameter) {
    return parameter.substr(0, parameter.find('='));
}

bool IsOccurrence(std::string_view piece, std::string_view parameter) {
    return piece.find('=') == piece.npos ? piece == parameter : NameOf(piece) == NameOf(parameter);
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

SafeSearchRule::SafeSearchRule(Mask mask, std::string_view rule)
    : mask_(std::move(mask)),
      parameters_(DistinctParameters(rule)),
      queryParameters_(DistinctParameters(boost::replace_all_copy(std::string(rule), "#", "%23"))) {}

SafeSearchRule::Parameters SafeSearchRule::DistinctParameters(std::string_view rule) {
    Parameters parameters;
    ForEachPiece(rule, [&](std::string_view piece) {
        const auto named = std::ranges::find(parameters, NameOf(piece), NameOf);
        if (named == parameters.end()) {
            parameters.emplace_back(piece);
        } else {
            *named = piece;
        }
    });
    return parameters;
}

/// The parameters have distinct names, so forcing one leaves the others as they were.
bool SafeSearchRule::Force(const Parameters& parameters, std::string& list) {
    const std::string original = list;
    for (const std::string& parameter : parameters) ForceParameter(list, parameter);
    return list != original;
}

bool SafeSearchRule::ApplyRule(std::string& list) const {
    return Force(parameters_, list);
}

bool SafeSearchRule::RewriteUrl(qor::String& url) const {
    auto parts = qor::network::ParseUrl(url.view());
    std::string query(parts.query);
    if (!Force(queryParameters_, query)) return false;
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
