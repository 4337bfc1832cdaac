#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <span>

namespace fc {

struct GUID {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4 = {};

    /// In memory order.
    constexpr std::array<uint8_t, 16> Bytes() const { return std::bit_cast<std::array<uint8_t, 16>>(*this); }

    auto operator<=>(const GUID&) const = default;
};

}  // namespace fc

namespace qor {

/// The digest of a file.
using Hash16 = std::array<uint8_t, 16>;

/// An identifier that nobody has had before.
fc::GUID CreateGuid();

/// Takes 16 bytes as they lie; any other number raises `InvalidArgumentException`.
fc::GUID GuidFromBytes(std::span<const uint8_t> bytes);

}  // namespace qor
