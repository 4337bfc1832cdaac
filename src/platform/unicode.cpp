#include "platform/unicode.h"

#include <algorithm>
#include <bit>

namespace platform {
namespace {

size_t SequenceLength(char32_t codePoint) {
    return 1 + (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
}

bool IsScalarValue(char32_t codePoint) {
    return codePoint <= MaxCodePoint && (codePoint < 0xd800 || codePoint > 0xdfff);
}

/// Takes the leading ASCII off a text. Most texts, such as addresses, have nothing else.
template <class Char>
std::basic_string_view<Char> TakeAscii(std::basic_string_view<Char>& text) {
    const auto end = std::ranges::find_if(text, [](Char unit) { return (unit & ~0x7f) != 0; });
    const std::basic_string_view<Char> ascii(text.begin(), end);
    text.remove_prefix(ascii.size());
    return ascii;
}

}  // namespace

char32_t TakeCodePoint(std::string_view& text) {
    const auto lead = static_cast<uint8_t>(text[0]);
    const size_t length = std::countl_one(lead);
    if (length >= 2 && length <= 4 && length <= text.size()) {
        char32_t codePoint = lead & 0x7f >> length;
        size_t taken = 1;
        while (taken < length && (text[taken] & 0xc0) == 0x80) codePoint = codePoint << 6 | (text[taken++] & 0x3f);
        if (taken == length && SequenceLength(codePoint) == length && IsScalarValue(codePoint)) {
            text.remove_prefix(length);
            return codePoint;
        }
    }
    text.remove_prefix(1);
    return lead;
}

size_t Utf8Length(std::u16string_view text) {
    size_t length = TakeAscii(text).size();
    while (!text.empty()) length += SequenceLength(TakeCodePoint(text));
    return length;
}

char* EncodeUtf8(std::u16string_view text, char* out) {
    constexpr uint8_t LeadMarks[] = {0x00, 0xc0, 0xe0, 0xf0};
    for (char16_t unit : TakeAscii(text)) *out++ = static_cast<char>(unit);
    while (!text.empty()) {
        const char32_t codePoint = TakeCodePoint(text);
        size_t following = SequenceLength(codePoint) - 1;
        *out++ = static_cast<char>(LeadMarks[following] | codePoint >> 6 * following);
        while (following-- > 0) *out++ = static_cast<char>(0x80 | (codePoint >> 6 * following & 0x3f));
    }
    return out;
}

char16_t* DecodeUtf8(std::string_view text, char16_t* out) {
    out = std::ranges::copy(TakeAscii(text), out).out;
    while (!text.empty()) out = EncodeUtf16(TakeCodePoint(text), out);
    return out;
}

}  // namespace platform
