#pragma once

#include "api/http/pipeline.h"
#include "api/users.h"

namespace wd::safe_search_control {

/// The item of the data storage that holds the rules.
inline constexpr const char* RuleBaseName = "ssearch.xms";

/// The rule base, which knows nothing of users. The host loads and updates it through `IStorageObjectState` and
/// `IStorageUpdateDelegate` (api/data_storage.h). Any thread.
struct ISafeSearchService : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xe2a856a3;

    /// `False`, and a copy of `url`, when there is nothing to change.
    virtual qor::ResultCode GetSafeUrl(const qor::String& url, qor::String* safeUrl) = 0;

    /// `False`, and no bytes, when there is nothing to change.
    virtual qor::ResultCode GetSafePostRequestData(const qor::String& url, const qor::Bytes* body,
                                                   qor::Bytes* safeBody) = 0;

    /// Whether there is a rule for the bodies that are posted to `url`. Its only success is `Ok`.
    virtual qor::ResultCode NeedToProcessPostRequest(const qor::String& url, bool* need) = 0;
};

/// The rule base's answers, for the users who have safe search on. For anybody else each operation answers `False`
/// and leaves its out argument alone. Any thread.
struct ISafeSearch : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x37854fad;

    virtual qor::ResultCode GetSafeUrl(const UserId& userId, const qor::String& url, qor::String* safeUrl) = 0;
    virtual qor::ResultCode GetSafePostRequestData(const UserId& userId, const qor::String& url, const qor::Bytes* body,
                                                   qor::Bytes* safeBody) = 0;
    virtual qor::ResultCode NeedToProcessPostRequest(const UserId& userId, const qor::String& url, bool* need) = 0;
};

struct ISettingsManager : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xdbc82978;

    /// Replaces the users for whom safe search is on. A list with an empty or repeated id is refused, and leaves the
    /// old one in force. Any thread.
    virtual qor::ResultCode ApplySettings(const UserIds* users) = 0;
};

struct ISafeSearchObject : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x2b83d66e;

    virtual qor::ResultCode GetSafeSearch(ISafeSearch** safeSearch) = 0;
    virtual qor::ResultCode GetSettingsManager(ISettingsManager** manager) = 0;
};

struct IFilterFactoryProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x9cf06940;

    virtual qor::ResultCode GetRequestFilterFactory(ISafeSearch* gate, pipeline::IRequestFilterFactory** factory) = 0;
};

}  // namespace wd::safe_search_control
