#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The most bytes that a SID can have.
inline constexpr size_t MaxSidLength = 68;

/// How many of the leading bytes are a SID; nothing when they are none.
std::optional<size_t> SidLength(std::span<const uint8_t> bytes);

/// The standard text, as in "S-1-5-21-1-2-3-1001".
std::optional<std::u16string> SidToText(std::span<const uint8_t> sid);
std::optional<std::vector<uint8_t>> SidFromText(std::u16string_view text);

}  // namespace platform
