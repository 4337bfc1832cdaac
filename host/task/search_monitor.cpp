/*
 * Passes scripted searches to the receivers that have subscribed for the user, and notes in the
 * transcript the search results that arrive through Publisher. Read turns a step into an effect
 * that calls Report, while Subscribe and Unsubscribe change the list that Report walks, under
 * lock_.
 */
#include "host/task/search_monitor.h"

#include "host/scenario/field.h"
#include "host/task/publisher.h"
#include "qor/text/cast.h"

namespace host {

using namespace plugins::search_activity_monitor;
using wd::facade_desktop::search_activity::SearchResult;

SearchMonitor::SearchMonitor(Host& host) : users_(host.Get<Users>()) {
    host.locator.Provide<ISearchActivityMonitor>(*this);
    host.Get<Publisher>().On<SearchResult>([this, &host](const SearchResult& search) {
        host.transcript.Add(users_.NameOf(search.principal),
                            "search reported: " + qor::text::WideToStdString(search.url) +
                                " (results: " + std::to_string(search.searchResultUrls.size()) + ")");
    });
}

void SearchMonitor::Report(const User& user, const SearchActivityEvent& event) {
    std::unique_lock guard(lock_);
    // The receivers are called from a copy and without the lock, so that one may subscribe or
    // unsubscribe in its callback without a deadlock. One that another thread removes meanwhile
    // can still get this event.
    const auto subscriptions = subscriptions_;
    guard.unlock();
    for (const auto& [subject, receiver] : subscriptions) {
        if (subject == user.principalId) receiver->OnSearchResultDetected(event);
    }
}

size_t SearchMonitor::SubscriptionCount() const {
    const std::lock_guard guard(lock_);
    return subscriptions_.size();
}

qor::ResultCode SearchMonitor::Subscribe(const wd::PrincipalId& user, Receiver* receiver) {
    if (user == refusedUser) return qor::result::AccessDenied;
    return Serve([&] {
        const std::lock_guard guard(lock_);
        subscriptions_.emplace_back(user, receiver);
    });
}

qor::ResultCode SearchMonitor::Unsubscribe(const wd::PrincipalId& user, Receiver* receiver) {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        // Removes every equal pair, so one call ends a subscription made twice.
        return std::erase(subscriptions_, Subscription(user, receiver)) ? qor::result::Ok : qor::result::NotFound;
    });
}

Effect SearchMonitor::Read(const Field& step) {
    if (!step["search"]) return {};
    SearchActivityEvent event{.url = step["search"].Wide()};
    for (const Field& url : step["results"].Items()) event.searchResultUrls.push_back(url.Wide());
    // The user is held by reference and must outlive the effect; the event is copied.
    return [this, &user = users_.Named(step["user"]), event] { Report(user, event); };
}

void SearchMonitor::ReleaseModuleObjects() {
    const std::lock_guard guard(lock_);
    subscriptions_.clear();
}

}  // namespace host
