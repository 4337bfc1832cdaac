#pragma once

#include "api/users.h"
#include "qor/interfaces.h"

namespace plugins::search_activity_monitor {

struct SearchActivityEvent {
    qor::WString url;  ///< Of the search.
    qor::Vector<qor::WString> searchResultUrls;
};

struct ISearchActivityEvents : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x7755d536;

    virtual qor::ResultCode OnSearchResultDetected(const SearchActivityEvent& event) = 0;
};

/// Reports the searches of those users for whom somebody has subscribed.
struct ISearchActivityMonitor : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xf5148b26;

    virtual qor::ResultCode Subscribe(const wd::PrincipalId& user, ISearchActivityEvents* receiver) = 0;
    virtual qor::ResultCode Unsubscribe(const wd::PrincipalId& user, ISearchActivityEvents* receiver) = 0;
};

}  // namespace plugins::search_activity_monitor

namespace wd::facade_desktop::search_activity {

/// Published through `IWebActivityEventSink`.
struct SearchResult {
    static constexpr uint32_t typeId = 0xd1f251c1;

    qor::WString url;
    PrincipalId principal;
    qor::Vector<qor::WString> searchResultUrls;
};

}  // namespace wd::facade_desktop::search_activity

namespace wd::parental_control::search_activity {

struct ISearchResultEventSink : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x49ef8750;

    virtual qor::ResultCode OnSearchResult(const facade_desktop::search_activity::SearchResult& result) = 0;
};

}  // namespace wd::parental_control::search_activity
