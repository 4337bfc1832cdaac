#include "api/safe_search.h"

#include <charconv>

#include "api/url_formatter.h"
#include "facade_desktop/safe_search_control/http/video_search.h"
#include "facade_desktop/safe_search_control/mask.h"
#include "fuzz/product.h"
#include "fuzz/target.h"
#include "host/storage/data_storage.h"
#include "qor/text/ascii.h"

namespace fuzz {
namespace {

using namespace wd::safe_search_control;
using Pieces = std::vector<std::string_view>;

/// The pieces of `list` that begin with `name`, or else the others.
Pieces Select(std::string_view list, char separator, std::string_view name, bool named) {
    Pieces pieces;
    while (!list.empty()) {
        const std::string_view piece = list.substr(0, list.find(separator));
        list.remove_prefix(std::min(piece.size() + 1, list.size()));
        const std::string_view entry = separator == ';' ? qor::text::TrimLeft(piece) : piece;
        if (!entry.empty() && entry.starts_with(name) == named) pieces.push_back(entry);
    }
    return pieces;
}

/// The parameter is there, and with no other value.
bool IsForced(std::string_view list, std::string_view parameter) {
    const Pieces pieces = Select(list, '&', parameter.substr(0, parameter.find('=') + 1), true);
    return !pieces.empty() && std::ranges::all_of(pieces, [&](std::string_view piece) { return piece == parameter; });
}

void CheckCookies(std::string_view cookies) {
    constexpr std::string_view Pref = "PREF=";
    const std::string restricted = ReplacePrefCookie(cookies);
    Require(ReplacePrefCookie(restricted) == restricted);
    Require(FindModePreference(restricted) == "f2=8000000");
    Require(Select(restricted, ';', Pref, false) == Select(cookies, ';', Pref, false));
    for (const auto pref : Select(restricted, ';', Pref, true)) Require(FindModePreference(pref) == "f2=8000000");
}

void CheckPost(Product& product, const std::vector<std::string>& chunks) {
    const auto send = [&](std::vector<std::string> body) {
        const auto request = host::Request::Post("http://html.duckduckgo.com/html", std::move(body));
        return product.Send("safeSearch", request).request.Body();
    };
    const std::string body = Join(chunks);
    const std::string safe = send(chunks);
    Require(IsForced(safe, "kp=1"));
    Require(Select(safe, '&', "kp=", false) == Select(body, '&', "kp=", false));
    Require(send({safe}) == safe);
}

std::optional<std::string> Redirection(Product& product, std::string url) {
    const host::Exchange exchange = product.Send("safeSearch", host::Request::Get(std::move(url)));
    const std::string* target = exchange.response.FindField("Location");
    return target ? std::optional(*target) : std::nullopt;
}

/// Whether the host can give the text of the address that rules are matched against.
bool IsFormattable(Product& product, const std::string& url) {
    const auto formatter = qor::GetInterface<wd::IUrlFormatter>(&product.host.locator);
    uint32_t mode = 0;
    qor::String text;
    return formatter->Format(qor::String(std::string_view(url)), &mode, wd::IUrlFormatter::Options::WithoutScheme,
                             &text) == qor::result::Ok;
}

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (size_t at = 0; at < text.size(); ++at) {
        unsigned byte = 0;
        const char* digits = text.data() + at + 1;
        const bool isEscape =
            text[at] == '%' && text.size() - at >= 3 && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2;
        decoded += isEscape ? static_cast<char>(byte) : text[at];
        if (isEscape) at += 2;
    }
    return decoded;
}

/// As a server reads a query: each parameter that has the name of `parameter` has its value, escaped in any way.
bool IsForcedInQuery(std::string_view query, std::string_view parameter) {
    const auto read = [](std::string_view piece) {
        const size_t equals = piece.find('=');
        return std::pair(PercentDecoded(piece.substr(0, equals)), PercentDecoded(piece.substr(equals + 1)));
    };
    const auto forced = read(parameter);
    bool isPresent = false;
    for (const std::string_view piece : Select(query, '&', "", true)) {
        if (piece.find('=') == piece.npos || read(piece).first != forced.first) continue;
        isPresent = true;
        if (read(piece).second != forced.second) return false;
    }
    return isPresent;
}

void CheckQuery(Product& product, const std::string& query) {
    if (query.find_first_of("\r\n") != query.npos) return;  // no request line has one
    const std::string url = "https://www.bing.com/search?" + query;
    const std::string safe = Redirection(product, url).value_or(url);
    Require(IsForcedInQuery(safe.substr(0, safe.find('#')).substr(safe.find('?') + 1), "adlt=strict"));
    Require(!Redirection(product, safe));
}

bool MatchesNaively(std::string_view mask, std::string_view text) {
    // Whether the mask so far matches the first n characters.
    std::vector<bool> matches(text.size() + 1);
    matches[0] = true;
    for (const char symbol : mask) {
        std::vector<bool> next(matches.size());
        next[0] = symbol == '*' && matches[0];
        for (size_t n = 1; n <= text.size(); ++n) {
            next[n] =
                symbol == '*' ? matches[n] || next[n - 1] : matches[n - 1] && (symbol == '?' || symbol == text[n - 1]);
        }
        matches = std::move(next);
    }
    return matches.back();
}

}  // namespace

/// The input, in chunks, is taken for cookies, for a posted form and for a query.
void FuzzParameters(Product& product, Input input) {
    const std::vector<std::string> chunks = input.Chunks();
    CheckCookies(Join(chunks));
    CheckPost(product, chunks);
    CheckQuery(product, Join(chunks));
}

/// The input is a line with a mask, one with an address, and a rule base.
void FuzzRules(Product& product, Input input) {
    const std::string_view mask = input.TakeLine(), address = input.TakeLine();
    if (mask.find_first_of("\\[{()|+^$") == mask.npos) {
        Require(Mask(mask).Matches(address) == MatchesNaively(mask, address));
    }

    const std::string url = "http://" + std::string(address);
    const auto before = Redirection(product, url);
    const auto answer = product.host.Get<host::DataStorage>().Update({{RuleBaseName, std::string(input.Rest())}});
    const auto after = Redirection(product, url);
    Require(qor::Succeeded(answer) || after == before);
    // An address that cannot be judged is refused, one that no rule fits is delivered.
    const host::Exchange posted = product.Send("safeSearch", host::Request::Post(url, {"q=owls"}));
    Require(IsFormattable(product, url) ? IsDelivered(posted) : posted.outcome == host::Exchange::Outcome::Refused);
}

}  // namespace fuzz
