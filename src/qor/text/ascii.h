/*
 * Classifies, compares and trims text by ASCII rules alone, leaving characters outside ASCII as
 * they are.
 */
#pragma once

#include <algorithm>
#include <string_view>

// For the words of protocols, which mean the same in every locale.

namespace qor::text {

inline constexpr std::string_view AsciiSpaces = " \t\n\v\f\r";

constexpr bool IsAsciiDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

constexpr bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

template <class Char>
constexpr Char ToAsciiLower(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <class Text>
constexpr bool EqualsIgnoreCase(const Text& text, std::string_view word) {
    // Texts of different lengths are unequal.
    return std::ranges::equal(text, word, [](auto a, char b) { return ToAsciiLower(a) == ToAsciiLower(b); });
}

constexpr std::string_view TrimLeft(std::string_view text) {
    // For blank text the search gives `npos`, which `min` cuts to the size, so `substr` returns
    // nothing instead of throwing.
    return text.substr(std::min(text.find_first_not_of(AsciiSpaces), text.size()));
}

constexpr std::string_view Trim(std::string_view text) {
    // For blank text `npos + 1` wraps to 0, leaving nothing. In " a " the last hit is 1, so two
    // characters remain for `TrimLeft`.
    return TrimLeft(text.substr(0, text.find_last_not_of(AsciiSpaces) + 1));
}

}  // namespace qor::text
