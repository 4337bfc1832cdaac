#pragma once

#include <map>
#include <optional>
#include <vector>

#include "api/users.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control {

/// Whose each logon session is; the host can no longer tell once a session has ended. Any thread.
class SessionTable {
public:
    void Add(uint32_t sessionId, PrincipalId user) {
        const qor::sync::LockGuard guard(lock_);
        users_.insert_or_assign(sessionId, std::move(user));
    }

    std::optional<PrincipalId> Find(uint32_t sessionId) const {
        const qor::sync::LockGuard guard(lock_);
        const auto found = users_.find(sessionId);
        return found != users_.end() ? std::optional(found->second) : std::nullopt;
    }

    std::optional<PrincipalId> Remove(uint32_t sessionId) {
        const qor::sync::LockGuard guard(lock_);
        auto removed = users_.extract(sessionId);
        return removed ? std::optional(std::move(removed.mapped())) : std::nullopt;
    }

    std::vector<uint32_t> Ids() const {
        const qor::sync::LockGuard guard(lock_);
        std::vector<uint32_t> ids;
        for (const auto& entry : users_) ids.push_back(entry.first);
        return ids;
    }

private:
    mutable qor::sync::CriticalSection lock_;
    std::map<uint32_t, PrincipalId> users_;
};

}  // namespace wd::parental_control
