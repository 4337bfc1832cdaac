#pragma once

#include "qor/interfaces.h"
#include "qor/types/string.h"

namespace network_services {

struct IUrlNormalizer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x7916923b;

    /// What it changes is the host's affair. Tutelix sets no options.
    virtual qor::ResultCode Normalize(const qor::String& url, const uint32_t* options, qor::String* normalized) = 0;
};

}  // namespace network_services
