#include "services/sna/sn_control/social_network_user.h"

#include "services/sna/sn_control/scoped_change_notifier.h"

namespace wd::services::social_network_control {

SocialNetworkUser::SocialNetworkUser(const UserRecord& record, std::weak_ptr<IUserChangeEventsSink> sink)
    : id_{record.protocol, record.id},
      creationTime_(record.creationTime),
      sink_(std::move(sink)),
      nickname_(record.nickname),
      fullName_(record.fullName),
      profileUrl_(record.profileUrl),
      ownAccount_(record.ownAccount) {}

qor::WString SocialNetworkUser::GetBestName() const {
    const qor::sync::LockGuard guard(lock_);
    if (!fullName_->empty()) return *fullName_;
    return nickname_->empty() ? id_.id : *nickname_;
}

qor::WString SocialNetworkUser::GetProfileUrl() const {
    const qor::sync::LockGuard guard(lock_);
    return *profileUrl_;
}

qor::Optional<bool> SocialNetworkUser::GetOwnAccount() const {
    const qor::sync::LockGuard guard(lock_);
    return ownAccount_;
}

void SocialNetworkUser::Update(const EventPropertyRecord& person, qor::Optional<bool> ownAccount) {
    ScopedChangeNotifier notifier(sink_, [this](IUserChangeEventsSink& sink) { sink.OnUserChanged(id_); });
    const auto take = [&](auto& held, const auto& offered) {
        if (!offered || held == offered) return;
        held = offered;
        notifier.MarkChanged();
    };

    const qor::sync::LockGuard guard(lock_);
    take(fullName_, person.fullName);
    take(nickname_, person.nickname);
    take(profileUrl_, person.profileUrl);
    take(ownAccount_, ownAccount);
}

UserRecord SocialNetworkUser::ToRecord() const {
    const qor::sync::LockGuard guard(lock_);
    return {.protocol = id_.protocol,
            .id = id_.id,
            .nickname = nickname_,
            .fullName = fullName_,
            .profileUrl = profileUrl_,
            .ownAccount = ownAccount_,
            .creationTime = creationTime_};
}

bool IsSameUser(const UserPtr& a, const UserPtr& b) {
    return a && b && a->GetId() == b->GetId();
}

Users SortedUsers(Users users) {
    std::erase(users, nullptr);
    if (users.size() < 2) return users;
    std::ranges::stable_sort(users, {}, &SocialNetworkUser::GetId);
    users.erase(std::unique(users.begin(), users.end(), IsSameUser), users.end());
    return users;
}

}  // namespace wd::services::social_network_control
