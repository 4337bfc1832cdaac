#pragma once

#include <string>
#include <string_view>

// The host and the path of a URL as the server that serves it reads them, so that whatever judges an address in the
// host judges the page that is served: "Games.example./d", "games.%65xample/d" and "games.example//x/../d" are one.

namespace host {

/// In lower case, with escapes of unreserved characters decoded and without the dot of the root; an IPv6 address in
/// the one spelling that browsers give it: "[0:0::1]" and "[::0.0.0.1]" are "[::1]".
std::string ServedHost(std::string_view host);

/// Without its leading slash: escaped as a browser sends it (see `qor::network::EscapeAsSent`), a run of slashes read
/// as one, and the segments "." and ".." resolved. Letter case is kept.
std::string ServedPath(std::string_view path);

}  // namespace host
