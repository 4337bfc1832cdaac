#pragma once

#include "services/sna/sn_control/social_network_user.h"

namespace wd::services::social_network_control {

/// What is remembered of a conversation. Any thread.
class MessageChain {
public:
    explicit MessageChain(OptionalText subject = {}, Users participants = {})
        : subject_(std::move(subject)), participants_(SortedUsers(std::move(participants))) {}

    Users GetParticipants() const {
        const qor::sync::LockGuard guard(lock_);
        return participants_;
    }

    void AddParticipants(Users users) {
        const qor::sync::LockGuard guard(lock_);
        users.insert(users.end(), participants_.begin(), participants_.end());
        participants_ = SortedUsers(std::move(users));
    }

    OptionalText GetSubject() const {
        const qor::sync::LockGuard guard(lock_);
        return subject_;
    }

    void SetSubject(qor::WString subject) {
        const qor::sync::LockGuard guard(lock_);
        subject_ = std::move(subject);
    }

private:
    mutable qor::sync::CriticalSection lock_;
    OptionalText subject_;
    Users participants_;
};

}  // namespace wd::services::social_network_control
