#pragma once

#include "api/web_site_control/host_resolver.h"

// The language of masks is the host's. Its objects may be used by several threads at once.

namespace url_mask_processing {

/// Compiled; only ever handed back to the host.
struct IUrlMask : qor::IObject {};

struct UrlMaskRecord {
    qor::WString urlMask;
    bool needExpandMask = false;
};

struct IUrlMaskList : qor::IObject {
    QOR_UNUSED_SLOT(3)
    virtual qor::ResultCode Match(const qor::WString& url, bool* matched) = 0;
};

struct IUrlMaskFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x89f66f57;

    virtual qor::ResultCode CreateMaskList(const qor::Vector<UrlMaskRecord>* masks, IUrlMaskList** list) = 0;
    virtual qor::ResultCode CreateMask(const qor::Vector<qor::WString>* masks, bool needExpandMask,
                                       IUrlMask** mask) = 0;
};

struct IParsedUrl : qor::IObject {
    QOR_UNUSED_SLOT(3)
    QOR_UNUSED_SLOT(4)
    QOR_UNUSED_SLOT(5)
    virtual qor::ResultCode Match(IUrlMask* mask, bool* matched) = 0;
};

struct IUrlParser : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x34737ab3;

    QOR_UNUSED_SLOT(3)
    QOR_UNUSED_SLOT(4)

    /// Through `resolver` a mask that names a host can match its address, and the other way round.
    virtual qor::ResultCode Parse(const qor::WString& url, wd::services::IHostResolver* resolver,
                                  IParsedUrl** parsed) = 0;
};

}  // namespace url_mask_processing
