#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string_view>

// ASCII text and integers, written into any target that has `push_back`: narrow or wide strings and trace streams.

namespace qor {

/// Where the fill goes.
enum class Adjustment {
    Right,     ///< In front.
    Internal,  ///< Between the sign or base prefix and the digits.
    Left,      ///< Behind.
};

struct FormatSpec {
    uint32_t width = 0;
    int base = 10;
    Adjustment adjustment = Adjustment::Right;
    char fill = ' ';
    bool showBase = false;
};

/// As in "0x0000004c".
inline constexpr FormatSpec Hex32{
    .width = 10, .base = 16, .adjustment = Adjustment::Internal, .fill = '0', .showBase = true};

template <class Target>
void WritePadded(Target& target, const FormatSpec& spec, std::string_view prefix, std::string_view text) {
    const auto write = [&](std::string_view piece) {
        for (char character : piece) target.push_back(character);
    };
    const auto padIf = [&](Adjustment adjustment) {
        if (spec.adjustment != adjustment) return;
        for (size_t length = prefix.size() + text.size(); length < spec.width; ++length) target.push_back(spec.fill);
    };
    padIf(Adjustment::Right);
    write(prefix);
    padIf(Adjustment::Internal);
    write(text);
    padIf(Adjustment::Left);
}

/// Only base 10 has a minus sign; the others show the bits of a negative number.
template <class Target, std::integral Integer>
void FormatInteger(Target& target, Integer value, const FormatSpec& spec = {}) {
    auto magnitude = static_cast<std::make_unsigned_t<Integer>>(value);
    std::string_view prefix;
    if (spec.showBase) prefix = spec.base == 16 ? "0x" : spec.base == 8 ? "0" : "";
    if constexpr (std::signed_integral<Integer>) {
        if (value < 0 && spec.base == 10) {
            prefix = "-";
            magnitude = 0 - magnitude;
        }
    }

    char digits[64];
    const char* end = std::to_chars(digits, digits + sizeof digits, magnitude, spec.base).ptr;
    WritePadded(target, spec, prefix, {digits, end});
}

/// Two lower-case digits for each byte.
template <class Target, class ByteSequence>
void FormatHexBytes(Target& target, const ByteSequence& bytes) {
    for (uint8_t byte : bytes) FormatInteger(target, byte, {.width = 2, .base = 16, .fill = '0'});
}

}  // namespace qor
