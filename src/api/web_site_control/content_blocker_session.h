#pragma once

#include "qor/interfaces.h"

namespace browser_integration::content_blocker {

struct IBlockStatusCallback : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xb66849b3;

    /// What `result` means is the host's affair. Any thread.
    virtual qor::ResultCode OnBlockResult(uint32_t result) = 0;
};

/// Hides, inside the browser, a page that has already been let through.
struct IContentBlockerSession : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x2d280670;

    virtual qor::ResultCode Block(IBlockStatusCallback* callback) = 0;
};

}  // namespace browser_integration::content_blocker
