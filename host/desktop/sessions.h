#pragma once

#include <map>

#include "api/user_sessions.h"
#include "host/core/subscribers.h"
#include "host/desktop/users.h"

namespace host {

/// Simulated logon sessions and their events. Steps: "logOn", "lock", "unlock" and "logOff".
class Sessions : public Feature, public Service<wd::computer_control::IUserSessionController> {
public:
    explicit Sessions(Host& host);

    /// Begins a further session of `user`, and returns its id.
    uint32_t LogOn(const User& user);
    void Lock(uint32_t sessionId);
    void Unlock(uint32_t sessionId);
    void LogOff(uint32_t sessionId);

    /// The session stops once the module's call has returned.
    qor::ResultCode LockSession(uint32_t sessionId) override;
    qor::ResultCode GetSessionState(uint32_t sessionId, bool* isInactive) override;
    qor::ResultCode GetActiveSessions(wd::computer_control::SessionIds* sessionIds) override;
    qor::ResultCode GetSessionUser(uint32_t sessionId, wd::PrincipalId* user) override;

    std::vector<std::string_view> StepKinds() const override { return {"logOn", "lock", "unlock", "logOff"}; }
    Effect Read(const Field& step) override;
    void ReleaseModuleObjects() override { events.Clear(); }

    Subscribers<wd::computer_control::IUserSessionEventsSubscription, wd::computer_control::IUserSessionEvents> events;

private:
    struct Session {
        const User* user;
        bool isActive = true;
    };

    /// Raises `NotFound` for an unknown id.
    Session Find(uint32_t sessionId) const;
    /// Complains through `userName` when the user has no session.
    uint32_t LatestOf(const User& user, const Field& userName) const;
    void SetActive(uint32_t sessionId, bool isActive);

    Host& host_;
    const Users& users_;

    mutable std::mutex lock_;
    std::map<uint32_t, Session> sessions_;
    uint32_t lastId_ = 0;
};

}  // namespace host
