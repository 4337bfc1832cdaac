#pragma once

#include <string>
#include <string_view>

// Escapes in URLs as servers compare them: "%65" and "e" are one character, "%2f" and "%2F" one escape, but "%2F" is
// no slash.

namespace qor::network {

/// Letters, digits, "-", ".", "_" and "~", whose escapes stand for the characters themselves.
constexpr bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

/// Besides controls and bytes outside ASCII, what a browser escapes before it sends a path or a query.
inline constexpr std::string_view PathEscapes = " \"#<>?`{}";
inline constexpr std::string_view QueryEscapes = " \"#'<>";

/// The escapes of unreserved characters decoded, and every other one written in upper-case hex. A "%" that begins no
/// escape means itself, and is written "%25": so "%%36%31" gives "%2561", which gives itself again.
std::string DecodeUnreserved(std::string_view text);

/// As `DecodeUnreserved`, and with controls, bytes outside ASCII and those in `escaped` escaped: the form in which a
/// browser sends the text, whichever way it was escaped before.
std::string EscapeAsSent(std::string_view text, std::string_view escaped);

}  // namespace qor::network
