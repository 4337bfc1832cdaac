#pragma once

#include "api/web_site_control/verdict.h"
#include "qor/interfaces.h"
#include "qor/types/byte_range.h"
#include "qor/types/string.h"

// The host's web content categoriser.

namespace wd::services::web_site_control {

struct CategorizationEntry {
    // The reasons of the main list,
    static constexpr int8_t NoReason = 0;
    static constexpr int8_t Database = 1;
    static constexpr int8_t Heuristic = 2;
    static constexpr int8_t Cloud = 3;
    // and the only one of the heuristic list.
    static constexpr int8_t HeuristicGuess = 1;

    CategoryId id = 0;  ///< As the host delivers it; see `RemapCategoryId`.
    int8_t reason = NoReason;

    auto operator<=>(const CategorizationEntry&) const = default;
};

using CategorizationEntries = qor::Vector<CategorizationEntry>;

struct CategorizationResult {
    bool isCategorized = false;  ///< Without it the lists count for nothing.
    qor::Bytes data;
    CategorizationEntries categories;           ///< The main list.
    CategorizationEntries heuristicCategories;  ///< What the page looks like so far.
};

}  // namespace wd::services::web_site_control

namespace wd::web_site_control {

/// Flags; what they switch on is the host's affair.
enum class CategorizerMode : uint32_t { None = 0, Flag0 = 1, Flag2 = 4 };

constexpr CategorizerMode MakeCategorizerMode(bool flag0, bool flag2) {
    return CategorizerMode((flag0 ? uint32_t(CategorizerMode::Flag0) : 0) |
                           (flag2 ? uint32_t(CategorizerMode::Flag2) : 0));
}

struct CategorizerSessionRequest {
    static constexpr uint32_t HttpResponse = 4;

    qor::WString url;
    qor::String contentType;
    uint32_t categorizerValue = 0;
    CategorizerMode mode = CategorizerMode::None;
    uint32_t kind = HttpResponse;
};

}  // namespace wd::web_site_control

namespace wd::categorization::web_content_categorizer_facade {

using services::web_site_control::CategorizationEntries;
using services::web_site_control::CategorizationEntry;
using services::web_site_control::CategorizationResult;
using web_site_control::CategorizerMode;
using web_site_control::CategorizerSessionRequest;

struct CategorizationVerdictEvent {
    qor::WString url;
    qor::Bytes whiteListMarker;  ///< Not empty when the verdict came from a white list.
    CategorizationEntries categories;
};

struct ICategorizationEvents2 : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xe65adde2;

    /// Any thread.
    virtual qor::ResultCode VerdictProvided(const CategorizationVerdictEvent& event) = 0;
};

struct IUrlCategorizer2 : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xa57fc81f;

    virtual qor::ResultCode Categorize(const qor::WString& url, CategorizationResult* result) = 0;
};

/// Tutelix ignores all three notifications, and so reads no argument of theirs.
struct IOnUrlCategorizerAsyncCompleted2 : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x70d5abc8;

    virtual qor::ResultCode OnCompleted(const CategorizationResult* result) = 0;
    virtual qor::ResultCode OnCanceled() = 0;
    virtual qor::ResultCode OnFailed(qor::ResultCode error) = 0;
};

struct IUrlCategorizerAsync2 : qor::IObject {
    virtual qor::ResultCode CategorizeAsync(const qor::WString& url, IOnUrlCategorizerAsyncCompleted2* callback,
                                            qor::IObject** request) = 0;
};

struct IUrlCategorizerFactory : qor::IObject {
    virtual qor::ResultCode CreateUrlCategorizer(CategorizerMode mode, ICategorizationEvents2* events,
                                                 IUrlCategorizer2** categorizer) = 0;
};

/// Categorises one page by its URL and content.
struct ISession2 : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x8fb5a9f6;

    virtual qor::ResultCode ProcessData(const qor::ByteRange* data, bool* needMoreData) = 0;
    virtual qor::ResultCode EndOfData() = 0;

    /// What is known so far. Fills the three lists and leaves `isCategorized` alone.
    virtual qor::ResultCode GetResult(CategorizationResult* result) = 0;
};

struct ISessionCategorizer : qor::IObject {
    virtual qor::ResultCode CreateSession(const CategorizerSessionRequest* request, ICategorizationEvents2* events,
                                          ISession2** session) = 0;
};

struct ICategorizerSource : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x56029d85;

    /// The instance that web activity asks the locator for. Verdicts come from instance 0.
    static constexpr uint32_t WebActivityInstance = 0x0f767313;

    virtual qor::ResultCode GetUrlCategorizerFactory(IUrlCategorizerFactory** factory) = 0;
    virtual qor::ResultCode GetSessionCategorizer(ISessionCategorizer** categorizer) = 0;
};

}  // namespace wd::categorization::web_content_categorizer_facade

namespace wd {
namespace categorizer = categorization::web_content_categorizer_facade;
}
