#pragma once

#include <string>
#include <string_view>

// The video site takes no parameter for its restricted mode. It reads the preference "f2" of the cookie "PREF", as in
// "Cookie: a=1; PREF=f1=50&f2=8000000".

namespace wd::safe_search_control {

/// Whether `url` is the search page of that site, or of a subdomain of it.
bool IsVideoSearch(std::string_view url);

/// The Cookie field with restricted mode on, and otherwise as it was.
std::string ReplacePrefCookie(std::string_view cookies);

/// Such as "f2=40", or empty: all that may be traced of a field that also holds login tokens.
std::string_view FindModePreference(std::string_view cookies);

}  // namespace wd::safe_search_control
