#pragma once

#include "qor/interfaces.h"
#include "qor/types/string.h"
#include "qor/types/vector.h"

// What the cloud knows of a URL.

namespace wd::url_reputation::wcc {

struct UrlReputationResponse {
    uint32_t status = 1;                ///< Tutelix does not read it.
    qor::Vector<uint32_t> categoryIds;  ///< As the cloud delivers them; see `RemapCategoryId`.
    bool hasCategories = false;         ///< An answer without it counts as none.
};

/// Called on any thread, at any time from the request on. The service lets go of it after its answer or cancellation.
struct IResponseNotifier : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x2f3b2ded;

    virtual qor::ResultCode OnResponse(const UrlReputationResponse* response) = 0;
    QOR_UNUSED_SLOT(4)
    virtual qor::ResultCode OnCanceled() = 0;
    virtual qor::ResultCode OnFailed(qor::ResultCode error) = 0;
};

/// Releasing it does not cancel it.
struct IUrlReputationRequest : qor::IObject {
    QOR_UNUSED_SLOT(3)

    /// Succeeds after the answer too.
    virtual qor::ResultCode Cancel() = 0;
};

struct IUrlReputationRequester : qor::IObject {
    virtual qor::ResultCode Request(const qor::WString& url, IResponseNotifier* notifier,
                                    IUrlReputationRequest** request) = 0;
};

enum class RequesterKind : uint32_t {
    Prefetch = 1,  ///< Asks as the request leaves, so that the answer is at hand for the response.
    Verdict = 2,
};

struct IUrlReputationService : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x76711ee6;

    QOR_UNUSED_SLOT(3)
    virtual qor::ResultCode CreateRequester(const RequesterKind* kind, IUrlReputationRequester** requester) = 0;
};

}  // namespace wd::url_reputation::wcc
