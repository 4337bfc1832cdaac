#include "facade_desktop/safe_search_control/safe_search_rule.h"

#include <ranges>

#include "qor/network/escapes.h"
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

std::string_view AsItStands(std::string_view piece) {
    return piece;
}

/// A browser escapes what the URL form needs and keeps every escape, so what the rule writes comes back as it was.
std::string AsSentInAQuery(std::string_view piece) {
    return qor::network::EscapeAsSent(piece, qor::network::QueryEscapes);
}

/// `form` gives a piece of the list in the form in which `parameter` is written.
template <class Form>
void ForceParameter(std::string& list, std::string_view parameter, Form form) {
    std::string rewritten;
    const auto append = [&](std::string_view piece) { rewritten.append(rewritten.empty() ? "" : "&").append(piece); };

    // Engines differ in which of several occurrences they obey, so every one must be right.
    bool isPresent = false;
    bool isExact = true;
    ForEachPiece(list, [&](std::string_view piece) {
        const auto compared = form(piece);
        if (!IsOccurrence(compared, parameter)) return append(piece);
        isPresent = true;
        isExact = isExact && compared == parameter;
        append(parameter);
    });
    if (isPresent && isExact) return;

    if (!isPresent) append(parameter);
    list = std::move(rewritten);
}

/// The parameters have distinct names, so forcing one leaves the others as they were.
template <class Form>
bool Force(const std::vector<std::string>& parameters, std::string& list, Form form) {
    const std::string original = list;
    for (const std::string& parameter : parameters) ForceParameter(list, parameter, form);
    return list != original;
}

}  // namespace

SafeSearchRule::SafeSearchRule(Mask mask, std::string_view rule)
    : mask_(std::move(mask)),
      parameters_(DistinctParameters(rule)),
      queryParameters_(DistinctParameters(AsSentInAQuery(rule))) {}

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

bool SafeSearchRule::ApplyRule(std::string& list) const {
    return Force(parameters_, list, AsItStands);
}

bool SafeSearchRule::RewriteUrl(qor::String& url) const {
    auto parts = qor::network::ParseUrl(url.view());
    std::string query(parts.query);
    if (!Force(queryParameters_, query, AsSentInAQuery)) return false;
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
