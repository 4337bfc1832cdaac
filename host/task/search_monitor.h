/*
 * Declares a feature that keeps pairs of user and receiver and reports a search to the receivers
 * paired with its user.
 */
#pragma once

#include "api/search_activity.h"
#include "host/desktop/users.h"

namespace host {

/// Reports searches to those who have subscribed for their user. Step: "search".
class SearchMonitor : public Feature, public Service<plugins::search_activity_monitor::ISearchActivityMonitor> {
public:
    using Receiver = plugins::search_activity_monitor::ISearchActivityEvents;

    explicit SearchMonitor(Host& host);

    void Report(const User& user, const plugins::search_activity_monitor::SearchActivityEvent& event);
    size_t SubscriptionCount() const;

    qor::ResultCode Subscribe(const wd::PrincipalId& user, Receiver* receiver) override;
    qor::ResultCode Unsubscribe(const wd::PrincipalId& user, Receiver* receiver) override;

    std::vector<std::string_view> StepKinds() const override { return {"search"}; }
    Effect Read(const Field& step) override;
    void ReleaseModuleObjects() override;

    /// A user for whom nobody may subscribe.
    wd::PrincipalId refusedUser;

private:
    using Subscription = std::pair<wd::PrincipalId, qor::objptr_t<Receiver>>;

    const Users& users_;

    // Guards subscriptions_ alone and is mutable for SubscriptionCount. refusedUser is read
    // without it, so set that before other threads subscribe.
    mutable std::mutex lock_;
    // A pair may stand here twice, and its receiver then gets the event twice.
    std::vector<Subscription> subscriptions_;
};

}  // namespace host
