/*
 * Splits a URL into views of its parts, and joins such parts into a URL again. The parser first
 * decides from the first delimiter whether a scheme, an authority or both begin the text, then
 * cuts the authority at its "@" and ":", and the rest at "#" and "?". Composing goes the other
 * way, and checks on its way that the parts and their "empty" flags agree. Both report what they
 * refuse by raising `UrlSyntaxError` through `Require`.
 */
#include "qor/network/url.h"

#include <algorithm>

#include "qor/text/ascii.h"

namespace qor::network {
namespace {

using text::EqualsIgnoreCase;

constexpr const char* PasswordWithoutLogin = "URL string can not contain password without a user name";
constexpr const char* PortWithoutHost = "URL string can not contain port without a host name or address";

void Require(bool condition, const char* complaint) {
    if (!condition) throw UrlSyntaxError(complaint);
}

// Good for one URL: the steps fill `parts_` as they go, and nothing clears it as a whole, so
// `ParseUrl` makes a new parser for each call.
template <class Char>
class UrlParser {
public:
    using View = std::basic_string_view<Char>;

    UrlParts<Char> Parse(View url) {
        if (EqualsIgnoreCase(url.substr(0, 4), "url:")) url.remove_prefix(4);
        if (url.empty()) return parts_;

        // The first delimiter of any kind, not always a colon; without one this is the text's
        // size, which `substr` still accepts.
        const size_t colon = FindFirstOf(url, Delimiters);
        const bool hasColon = colon < url.size() && url[colon] == ':';
        // Must be tested before the general case: in "mailto:joe@host" the "@" after the colon
        // would make "mailto" a login and "joe" its password.
        if (EqualsIgnoreCase(url.substr(0, 7), "mailto:")) {
            ParseWithoutAuthority(url, colon);
        } else if (EqualsIgnoreCase(url.substr(colon, 3), "://")) {
            parts_.scheme = url.substr(0, colon);
            ParseAuthority(url.substr(colon + 3));
        } else if (hasColon && IsValidScheme(url.substr(0, colon)) && !IsPortOrPassword(url.substr(colon + 1))) {
            ParseWithoutAuthority(url, colon);
        } else {
            ParseAuthority(url);
        }
        return parts_;
    }

private:
    static constexpr std::string_view Delimiters = ":?/@#";

    /// The text's size when there is none.
    static size_t FindFirstOf(View text, std::string_view characters) {
        // Compared as `int`, since the text may be of `char16_t` while the delimiters are of
        // `char`.
        return std::ranges::find_first_of(text, characters, std::equal_to<int>()) - text.begin();
    }

    static bool IsValidScheme(View scheme) {
        const auto isAllowed = [](Char c) {
            return text::IsAsciiLetter(c) || text::IsAsciiDigit(c) || c == '-' || c == '+' || c == '.';
        };
        return !scheme.empty() && text::IsAsciiLetter(scheme[0]) && std::ranges::all_of(scheme, isAllowed);
    }

    /// Whether the text after the first colon shows that colon to be part of an authority.
    static bool IsPortOrPassword(View rest) {
        // "user:pw@host" meets "@" next, so the colon belongs to a password. "host:80/x" has only
        // digits before the slash, so it is a port. "news:comp.lang" is neither, which leaves
        // "news" as the scheme. No characters at all pass for digits, so "host:" is read as an
        // authority too, and `ParseHostPort` then refuses it for its missing port.
        const size_t next = FindFirstOf(rest, Delimiters);
        if (next < rest.size() && rest[next] != '/') return rest[next] == '@';
        return std::ranges::all_of(rest.substr(0, next), text::IsAsciiDigit);
    }

    void ParseWithoutAuthority(View url, size_t colon) {
        parts_.scheme = url.substr(0, colon);
        ParsePathQueryFragment(url.substr(colon + 1));
    }

    void ParseAuthority(View text) {
        Require(!text.empty(), "No authority information or path present after URL scheme");
        const size_t end = FindFirstOf(text, "/?#");
        View authority = text.substr(0, end);
        // The last "@" ends the user information, and each round replaces what the one before
        // found: "a:b@c@host" gives the login "c", no password and the host "host".
        for (size_t at; (at = authority.find('@')) != View::npos; authority.remove_prefix(at + 1)) {
            ParseUserInfo(authority.substr(0, at));
        }
        ParseHostPort(authority);
        Require(!parts_.host.empty() || parts_.login.empty(),
                "URL string con not contain user information without a host name or address");

        text.remove_prefix(end);
        // Only one slash goes: "host//a" has the path "/a". In "host?q" there is none to drop, and
        // the path is empty.
        ParsePathQueryFragment(text.starts_with('/') ? text.substr(1) : text);
    }

    void ParseUserInfo(View text) {
        // Needed when there is more than one "@": `CutAt` leaves the password and its flag alone
        // if it finds no colon, so those of an earlier round would stay.
        parts_.password = {};
        parts_.emptyPassword = false;
        parts_.login = CutAt(':', text, parts_.password, parts_.emptyPassword);
        parts_.emptyLogin = parts_.login.empty();
        Require(!parts_.emptyLogin || parts_.password.empty(), PasswordWithoutLogin);
    }

    void ParseHostPort(View text) {
        size_t hostEnd = FindFirstOf(text, ":");
        if (text.starts_with('[')) {
            // `npos` + 1 wraps to 0, which thus means that no "]" was found. In "[::1]:80" the
            // bracket is at 4, so the host is the first 5 characters and the port "80"; the colons
            // inside the brackets do not count.
            hostEnd = text.find(']') + 1;
            Require(hostEnd != 0, "Host name is specified the IPv6 address, which is not closed by ']'");
        }
        parts_.host = text.substr(0, hostEnd);
        if (!text.substr(hostEnd).starts_with(':')) return;

        parts_.port = text.substr(hostEnd + 1);
        Require(!parts_.port.empty() || !parts_.scheme.empty(),
                "If URL without scheme contains a colon after host it must contain a port after colon");
        Require(parts_.port.empty() || !parts_.host.empty(), PortWithoutHost);
    }

    void ParsePathQueryFragment(View text) {
        // The fragment is cut off first, because it may hold a "?" of its own: "a#b?c" has the
        // fragment "b?c" and no query.
        text = CutAt('#', text, parts_.fragment, parts_.emptyFragment);
        parts_.path = CutAt('?', text, parts_.query, parts_.emptyQuery);
    }

    /// Returns what stands before the first `separator`; what follows it, if it is there, goes to `component`.
    static View CutAt(Char separator, View text, View& component, bool& presentButEmpty) {
        const size_t at = text.find(separator);
        if (at == View::npos) return text;
        component = text.substr(at + 1);
        // Tells "a?" from "a", which both leave the query empty; `ComposeUrl` needs the flag to
        // write the bare "?" again.
        presentButEmpty = component.empty();
        return text.substr(0, at);
    }

    UrlParts<Char> parts_;
};

bool IsComponentPresent(std::string_view component, bool presentButEmpty, const char* inconsistent) {
    Require(component.empty() || !presentButEmpty, inconsistent);
    return !component.empty() || presentButEmpty;
}

bool HasLogin(const UrlParts<>& parts) {
    return IsComponentPresent(parts.login, parts.emptyLogin,
                              "URL login information is not consistent, empty login flag is set with non-empty login");
}

bool HasPassword(const UrlParts<>& parts) {
    return IsComponentPresent(
        parts.password, parts.emptyPassword,
        "URL password information is not consistent, empty password flag is set with non-empty password");
}

bool HasQuery(const UrlParts<>& parts) {
    return IsComponentPresent(parts.query, parts.emptyQuery,
                              "URL query information is not consistent, empty query flag is set with non-empty query");
}

bool HasFragment(const UrlParts<>& parts) {
    return IsComponentPresent(
        parts.fragment, parts.emptyFragment,
        "URL fragment information is not consistent, empty fragment flag is set with non-empty fragment");
}

bool HasAuthority(const UrlParts<>& parts) {
    Require(!parts.login.empty() || parts.password.empty(), PasswordWithoutLogin);
    if (!parts.host.empty()) return true;
    Require(parts.port.empty(), PortWithoutHost);
    Require(parts.login.empty(), "URL string can not contain user information without host information");
    return false;
}

void AppendAuthority(const UrlParts<>& parts, String& url) {
    // Without a scheme the authority stands alone, as in "host:80/x", the form that the parser
    // reads back without slashes.
    if (!parts.scheme.empty()) url += "//";
    if (HasLogin(parts)) {
        url += parts.login;
        if (!parts.login.empty() && HasPassword(parts)) url.append(":").append(parts.password);
        url += "@";
    }
    // A colon in the host can only be told from the port's within brackets: "::1" becomes "[::1]",
    // while a host that the parser gave has them already.
    const bool needsBrackets = parts.host.find(':') != String::npos && !parts.host.starts_with('[');
    url.append(needsBrackets ? "[" : "").append(parts.host).append(needsBrackets ? "]" : "");
    if (!parts.port.empty()) url.append(":").append(parts.port);
}

void AppendPathQueryFragment(const UrlParts<>& parts, String& url) {
    // Puts back the slash that `ParseAuthority` took off, even for an empty path: host "h" and
    // query "q" give "h/?q". The address of a "mailto" follows its colon directly.
    if (!EqualsIgnoreCase(parts.scheme, "mailto")) url += "/";
    url += parts.path;
    if (HasQuery(parts)) url.append("?").append(parts.query);
    if (HasFragment(parts)) url.append("#").append(parts.fragment);
}

}  // namespace

UrlParts<char> ParseUrl(std::string_view url) {
    return UrlParser<char>().Parse(url);
}

UrlParts<char16_t> ParseUrl(std::u16string_view url) {
    return UrlParser<char16_t>().Parse(url);
}

String ExtractUrlPath(std::string_view url) {
    return String(ParseUrl(url).path);
}

String ComposeUrl(const UrlParts<>& parts) {
    String url;
    if (!parts.scheme.empty()) url.append(parts.scheme).append(":");

    const bool hasPath = !parts.path.empty() || HasQuery(parts) || HasFragment(parts);
    if (HasAuthority(parts)) {
        AppendAuthority(parts, url);
    } else {
        Require(hasPath, "URL scheme must be followed by authority or path, witch are both absent");
        if (EqualsIgnoreCase(parts.scheme, "file")) url += "//";
    }
    if (hasPath) AppendPathQueryFragment(parts, url);
    return url;
}

}  // namespace qor::network
