#pragma once

#include "qor/serialization/descriptor.h"

namespace tralm::stat::dnt {

struct ModuleVersionNumber {
    static constexpr uint32_t serTypeId = 0x71843571;
    static const qor::SerObjDescriptor descriptor;

    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t revision = 0;
    uint16_t build = 0;
};

}  // namespace tralm::stat::dnt
