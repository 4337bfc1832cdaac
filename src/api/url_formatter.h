#pragma once

#include "qor/interfaces.h"
#include "qor/types/string.h"

namespace wd {

struct IUrlFormatter : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xaba741bb;

    enum class Options : uint32_t {
        WithoutScheme = 24,  ///< Keeps the query.
        Normalized = 61,     ///< Gives valid UTF-8.
    };

    /// What `mode` means is the host's affair.
    virtual qor::ResultCode Format(const qor::String& url, uint32_t* mode, Options options, qor::String* text) = 0;
};

}  // namespace wd
