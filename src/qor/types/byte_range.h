#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qor {

/// Somebody else's bytes, as they cross an interface.
struct ByteRange {
    const uint8_t* first = nullptr;
    const uint8_t* last = nullptr;

    static ByteRange Of(std::span<const uint8_t> bytes) { return {bytes.data(), bytes.data() + bytes.size()}; }
    static ByteRange Of(std::string_view text) {
        return Of(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

    const uint8_t* begin() const { return first; }
    const uint8_t* end() const { return last; }
    size_t size() const { return last - first; }
    bool empty() const { return first == last; }
    std::string_view text() const { return {reinterpret_cast<const char*>(first), size()}; }
};

}  // namespace qor
