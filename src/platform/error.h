#pragma once

#include <cstdint>

namespace platform {

/// A Windows error number. The other systems answer with the number that Windows would give.
using Error = uint32_t;

namespace error {
inline constexpr Error None = 0;
inline constexpr Error GeneralFailure = 31;
inline constexpr Error NotSupported = 50;
inline constexpr Error InvalidParameter = 87;
inline constexpr Error InsufficientBuffer = 122;
inline constexpr Error InvalidSid = 1337;
inline constexpr Error InvalidBinding = 1702;
}  // namespace error

}  // namespace platform
