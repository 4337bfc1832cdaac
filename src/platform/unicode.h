#pragma once

#include <cstdint>
#include <string_view>

// The multibyte encoding is UTF-8 on every system and in every locale, and nothing fails to convert: an address that
// could not be read would escape judgement.

namespace platform {

inline constexpr char32_t MaxCodePoint = 0x10ffff;

/// Takes one character off a text that is not empty. A surrogate without its partner is a character of its own.
inline char32_t TakeCodePoint(std::u16string_view& text) {
    const bool isPair = text.size() > 1 && (text[0] & 0xfc00) == 0xd800 && (text[1] & 0xfc00) == 0xdc00;
    const char32_t codePoint = isPair ? 0x10000 + ((text[0] & 0x3ff) << 10 | (text[1] & 0x3ff)) : text[0];
    text.remove_prefix(isPair ? 2 : 1);
    return codePoint;
}

/// Takes one character off a text that is not empty. A byte outside any valid sequence stands for its own value.
char32_t TakeCodePoint(std::string_view& text);

/// Writes one or two units and returns their end.
inline char16_t* EncodeUtf16(char32_t codePoint, char16_t* out) {
    if (codePoint >= 0x10000) {
        *out++ = static_cast<char16_t>(0xd800 + ((codePoint - 0x10000) >> 10));
        codePoint = 0xdc00 + (codePoint & 0x3ff);
    }
    *out++ = static_cast<char16_t>(codePoint);
    return out;
}

size_t Utf8Length(std::u16string_view text);

/// Writes `Utf8Length(text)` bytes and returns their end.
char* EncodeUtf8(std::u16string_view text, char* out);

/// Writes at most `text.size()` units and returns their end.
char16_t* DecodeUtf8(std::string_view text, char16_t* out);

namespace native {
char16_t ToLower(char16_t unit);
}

/// The simple Unicode lower case, whatever the process's locale.
inline char16_t ToLower(char16_t unit) {
    if (unit >= 0x80) return native::ToLower(unit);
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit | 0x20) : unit;
}

}  // namespace platform
