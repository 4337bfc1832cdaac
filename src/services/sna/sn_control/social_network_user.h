#pragma once

#include <memory>
#include <vector>

#include "api/social_network_control/context.h"
#include "qor/system/sync/lock.h"

namespace wd::services::social_network_control {

class IUserChangeEventsSink {
public:
    /// Comes after the account has left its lock.
    virtual void OnUserChanged(const ContactId& id) = 0;

protected:
    ~IUserChangeEventsSink() = default;
};

/// One person on one network, as the controlled user has met them. Any thread.
class SocialNetworkUser {
public:
    /// The record's `lastAccessTime` is not the account's business, here and in `ToRecord`.
    SocialNetworkUser(const UserRecord& record, std::weak_ptr<IUserChangeEventsSink> sink);

    const ContactId& GetId() const { return id_; }

    /// When the account was first met.
    qor::datetime::DateTime GetTime() const { return creationTime_; }

    /// The full name, or else the nickname, or else the id.
    qor::WString GetBestName() const;

    /// Empty when it is not known.
    qor::WString GetProfileUrl() const;
    qor::Optional<bool> GetOwnAccount() const;
    bool IsOwnAccount() const { return *GetOwnAccount(); }

    /// Takes the names, the profile URL and the flag, each if it is present.
    void Update(const EventPropertyRecord& person, qor::Optional<bool> ownAccount);
    UserRecord ToRecord() const;

private:
    const ContactId id_;
    const qor::datetime::DateTime creationTime_;
    const std::weak_ptr<IUserChangeEventsSink> sink_;

    mutable qor::sync::CriticalSection lock_;
    OptionalText nickname_;
    OptionalText fullName_;
    OptionalText profileUrl_;
    qor::Optional<bool> ownAccount_;
};

using UserPtr = std::shared_ptr<SocialNetworkUser>;
using Users = std::vector<UserPtr>;

/// False when either is null. It goes by id: an account that was evicted and met again is one person in two objects.
bool IsSameUser(const UserPtr& a, const UserPtr& b);

/// Without nulls, in the order of their ids, and each person once: the first object of several stays.
Users SortedUsers(Users users);

}  // namespace wd::services::social_network_control
