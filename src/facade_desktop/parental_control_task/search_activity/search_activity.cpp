#include "facade_desktop/parental_control_task/search_activity/search_activity.h"

#include "internal/helpers/user_info/principalid_converters.h"
#include "qor/rtl/scope_exit.h"
#include "qor/system/sync/lock.h"

namespace wd::facade_desktop::search_activity {

using helpers::ConvertPrincipalIdToStringSid;
using namespace plugins::search_activity_monitor;
using enum qor::TraceLevel;

static qor::TraceStream& operator<<(qor::TraceStream& stream, const SearchResult& result) {
    return stream << " { url: " << result.url << " , principal: " << ConvertPrincipalIdToStringSid(result.principal)
                  << ", search result urls: " << qor::AsList(result.searchResultUrls) << " }";
}

/// Receives the searches of one user for one subscription. The host may keep it for as long as it likes: once
/// closed, it publishes nothing.
class SearchActivityEventDispatcher : public qor::ObjectBase<ISearchActivityEvents> {
public:
    SearchActivityEventDispatcher(qor::IServiceLocator* locator, qor::objptr_t<SearchActivity::Sink> sink,
                                  PrincipalId user)
        : ObjectBase(locator), sink_(std::move(sink)), user_(std::move(user)) {}

    /// Waits for the search under way. Later ones answer `NotInitialized`.
    void Close() {
        const qor::sync::LockGuard guard(lock_);
        isClosed_ = true;
    }

    qor::ResultCode OnSearchResultDetected(const SearchActivityEvent& event) override {
        const qor::sync::LockGuard guard(lock_);
        if (isClosed_) return qor::result::NotInitialized;
        return Boundary([&] {
            const SearchResult result{event.url, user_, event.searchResultUrls};
            QOR_TRACE(Tracer(), Progress)
                << "wd::facade_desktop::search_activity::SearchActivityEventDispatcher::OnSearchResultDetected"
                << " Search result detected: " << result;
            if (const qor::ResultCode answer = sink_->OnSearchResult(result); qor::Failed(answer)) {
                QOR_TRACE(Tracer(), Warning) << "Failed to publish search result event, error code: " << answer;
            }
        });
    }

private:
    const qor::objptr_t<SearchActivity::Sink> sink_;
    const PrincipalId user_;

    qor::sync::CriticalSection lock_;
    bool isClosed_ = false;
};

SearchActivity::SearchActivity(qor::IServiceLocator* locator, qor::objptr_t<Sink> sink)
    : ObjectRootEx(locator), sink_(std::move(sink)) {
    QOR_TRACE(Tracer(), Progress) << "Search Activity created";
}

SearchActivity::~SearchActivity() {
    if (started_) Stop();
}

void SearchActivity::SetSettings(const std::vector<PrincipalId>& users) {
    QOR_TRACE(Tracer(), Progress) << "wd::facade_desktop::search_activity::SearchActivity::SetSettings";
    AddUser(users);
    RemoveUser(users);
}

void SearchActivity::Start() {
    QOR_TRACE(Tracer(), Progress) << "Starting search activity";
    if (started_) return;
    auto next = users_.begin();
    qor::ScopeExit undo([&] { UnsubscribeUpTo(next); });
    for (; next != users_.end(); ++next) Subscribe(*next);
    undo.Dismiss();
    started_ = true;
}

void SearchActivity::Stop() noexcept {
    QOR_TRACE(Tracer(), Progress) << "Stopping search activity";
    if (!std::exchange(started_, false)) {
        QOR_TRACE(Tracer(), Warning) << "SearchActivity is not started";
        return;
    }
    UnsubscribeUpTo(users_.cend());
}

/// A user whose unsubscription the host refused is subscribed again, her old receiver being closed.
void SearchActivity::AddUser(const std::vector<PrincipalId>& users) {
    for (const PrincipalId& user : users) {
        const auto [entry, isNew] = users_.try_emplace(user, nullptr);
        if (!isNew && (entry->second || !started_)) continue;
        if (isNew) {
            QOR_TRACE(Tracer(), Progress)
                << "Adding new SearchActivityMonitor user: " << ConvertPrincipalIdToStringSid(user);
        }
        qor::ScopeExit undo([&] { users_.erase(entry); });
        if (started_) Subscribe(*entry);
        undo.Dismiss();
    }
}

void SearchActivity::RemoveUser(const std::vector<PrincipalId>& usersToKeep) {
    for (auto user = users_.begin(); user != users_.end();) {
        if (std::ranges::find(usersToKeep, user->first) != usersToKeep.end()) {
            ++user;
            continue;
        }
        if (started_) Unsubscribe(*user);
        QOR_TRACE(Tracer(), Progress) << "Removing SearchActivityMonitor user: "
                                      << ConvertPrincipalIdToStringSid(user->first);
        user = users_.erase(user);
    }
}

/// Each subscription has a receiver of its own, so that one that the host kept from an earlier one stays closed.
void SearchActivity::Subscribe(Users::value_type& user) {
    if (!monitor_) monitor_ = qor::GetInterface<Monitor>(Locator());
    QOR_TRACE(Tracer(), Progress) << "Subscribing for SearchActivityMonitor for user: "
                                  << ConvertPrincipalIdToStringSid(user.first);
    const auto receiver = qor::CreateSimpleObject<SearchActivityEventDispatcher>(Locator(), sink_, user.first);
    qor::ScopeExit close([&] { receiver->Close(); });
    qor::CheckResult(monitor_->Subscribe(user.first, receiver.get()));
    close.Dismiss();
    user.second = receiver;
}

/// The receiver is closed whatever the host answers.
void SearchActivity::Unsubscribe(Users::value_type& user) {
    QOR_TRACE(Tracer(), Progress) << "Unsubscribing from SearchActivityMonitor for user: "
                                  << ConvertPrincipalIdToStringSid(user.first);
    const auto receiver = std::exchange(user.second, nullptr);
    if (!receiver) return;
    receiver->Close();
    qor::CheckResult(monitor_->Unsubscribe(user.first, receiver.get()));
}

/// A refusal is traced, and does not hold up the others.
void SearchActivity::UnsubscribeUpTo(Users::const_iterator end) noexcept {
    for (auto user = users_.begin(); user != end; ++user) Boundary([&] { Unsubscribe(*user); });
    monitor_.reset();
}

}  // namespace wd::facade_desktop::search_activity

std::vector<wd::PrincipalId> wd::parental_control::CollectSearchActivityUsers(const TaskSettings& settings) {
    std::vector<PrincipalId> users;
    for (const auto& [principalId, user] : settings.users) {
        if (user.isEnabled && user.searchActivityEnabled) users.push_back(principalId);
    }
    return users;
}
