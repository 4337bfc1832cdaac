#pragma once

#include <map>
#include <vector>

#include "api/search_activity.h"
#include "api/task/settings.h"
#include "qor/object.h"

namespace wd::facade_desktop::search_activity {

class SearchActivityEventDispatcher;

/// Has the host report the searches of some users, and passes each on with its user. One thread at a time.
class SearchActivity : private qor::ObjectRootEx {
public:
    using Sink = parental_control::search_activity::ISearchResultEventSink;

    SearchActivity(qor::IServiceLocator* locator, qor::objptr_t<Sink> sink);
    ~SearchActivity();

    /// A user whom the host refuses is not kept, so that the next call tries again.
    void SetSettings(const std::vector<PrincipalId>& users);

    /// Subscribes everybody or, when it raises, nobody.
    void Start();

    /// The users stay for the next start.
    void Stop() noexcept;

private:
    using Monitor = plugins::search_activity_monitor::ISearchActivityMonitor;
    /// A user's receiver is null while she is not subscribed.
    using Users = std::map<PrincipalId, qor::objptr_t<SearchActivityEventDispatcher>>;

    void AddUser(const std::vector<PrincipalId>& users);
    void RemoveUser(const std::vector<PrincipalId>& usersToKeep);
    void Subscribe(Users::value_type& user);
    void Unsubscribe(Users::value_type& user);
    void UnsubscribeUpTo(Users::const_iterator end) noexcept;

    const qor::objptr_t<Sink> sink_;
    qor::objptr_t<Monitor> monitor_;  // fetched when first needed
    Users users_;
    bool started_ = false;
};

}  // namespace wd::facade_desktop::search_activity

namespace wd::parental_control {

std::vector<PrincipalId> CollectSearchActivityUsers(const TaskSettings& settings);

}  // namespace wd::parental_control
