/*
 * Recognises the video site's search page and switches on restricted mode in a Cookie field. Both
 * the rewriting and the lookup for traces rest on FindEntries, which splits first the field into
 * cookies and then a PREF cookie into preferences. Its results are views into the caller's text,
 * so their addresses also tell where to replace.
 */
#include "facade_desktop/safe_search_control/http/video_search.h"

#include <ranges>
#include <vector>

#include "qor/network/escapes.h"
#include "qor/network/url.h"
#include "qor/text/ascii.h"

namespace wd::safe_search_control {
namespace {

constexpr std::string_view VideoSite = TUTELIX_VIDEO_SITE;
constexpr std::string_view SearchPath = "results";
constexpr std::string_view SearchQuery = "search_query";

constexpr std::string_view PrefCookie = "PREF=";
constexpr std::string_view ModePreference = "f2=";
constexpr std::string_view RestrictedMode = "f2=8000000";

bool IsVideoSite(std::string_view host) {
    if (host.ends_with('.')) host.remove_suffix(1);
    // Keeps the subtraction below from wrapping round.
    if (host.size() < VideoSite.size()) return false;
    // For "m." before the site's name this is "m.", which is accepted; for "not" directly before
    // it, it is "not", which lacks the dot and is refused.
    const std::string_view subdomain = host.substr(0, host.size() - VideoSite.size());
    return (subdomain.empty() || subdomain.ends_with('.')) &&
           qor::text::EqualsIgnoreCase(host.substr(subdomain.size()), VideoSite);
}

/// The entries of `list` that begin with `name`, as views into it.
std::vector<std::string_view> FindEntries(std::string_view list, char separator, std::string_view name) {
    std::vector<std::string_view> entries;
    for (const auto range : std::views::split(list, separator)) {
        // Cookies are separated by "; ", so all but the first start with a blank.
        const std::string_view entry = qor::text::TrimLeft({range.begin(), range.end()});
        if (entry.starts_with(name)) entries.push_back(entry);
    }
    return entries;
}

std::vector<std::string_view> FindModes(std::string_view prefCookie) {
    // Needs an entry that begins with "PREF=", as FindEntries returns. Without the cut,
    // "PREF=f2=40" would show no entry that begins with "f2=".
    return FindEntries(prefCookie.substr(PrefCookie.size()), '&', ModePreference);
}

}  // namespace

bool IsVideoSearch(std::string_view url) {
    try {
        const auto parts = qor::network::ParseUrl(url);
        // The site reads "r%65sults" as "results".
        return IsVideoSite(parts.host) && qor::network::DecodeUnreserved(parts.path) == SearchPath &&
               qor::network::DecodeUnreserved(parts.query).starts_with(SearchQuery);
    } catch (const qor::network::UrlSyntaxError&) {
        return false;
    }
}

std::string ReplacePrefCookie(std::string_view cookies) {
    const auto prefs = FindEntries(cookies, ';', PrefCookie);
    if (prefs.empty()) {
        // "a=1" becomes "a=1; PREF=f2=8000000", and an empty field just "PREF=f2=8000000".
        return std::string(cookies).append(cookies.empty() ? "" : "; ").append(PrefCookie).append(RestrictedMode);
    }

    std::string replaced;
    const char* copiedUpTo = cookies.data();
    // Copies the text since the last place, then writes the mode instead of `place`. Places must
    // be views into `cookies` and come in ascending order.
    const auto restrict = [&](std::string_view place) {
        replaced.append(copiedUpTo, place.data()).append(RestrictedMode);
        copiedUpTo = place.data() + place.size();
    };
    for (const std::string_view pref : prefs) {
        const auto modes = FindModes(pref);
        std::ranges::for_each(modes, restrict);
        if (modes.empty()) {
            // An empty place right after "PREF=" makes this an insertion: "PREF=f1=50" becomes
            // "PREF=f2=8000000&f1=50".
            restrict(pref.substr(PrefCookie.size(), 0));
            replaced += '&';
        }
    }
    return replaced.append(copiedUpTo, cookies.data() + cookies.size());
}

std::string_view FindModePreference(std::string_view cookies) {
    for (const std::string_view pref : FindEntries(cookies, ';', PrefCookie)) {
        if (const auto modes = FindModes(pref); !modes.empty()) return modes.front();
    }
    return {};
}

}  // namespace wd::safe_search_control
