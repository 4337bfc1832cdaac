#pragma once

#include <array>
#include <cstdint>

#include "platform/error.h"

namespace platform {

Error CreateGuid(std::array<uint8_t, 16>& bytes);

}  // namespace platform
