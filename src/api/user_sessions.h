#pragma once

#include "api/users.h"
#include "qor/interfaces.h"

namespace wd::computer_control {

using SessionIds = qor::Vector<uint32_t>;

/// The logon sessions of the machine. Outputs are written only on success.
struct IUserSessionController : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x7355a219;

    virtual qor::ResultCode LockSession(uint32_t sessionId) = 0;
    virtual qor::ResultCode GetSessionState(uint32_t sessionId, bool* isInactive) = 0;

    /// All sessions, active or not.
    virtual qor::ResultCode GetActiveSessions(SessionIds* sessionIds) = 0;
    virtual qor::ResultCode GetSessionUser(uint32_t sessionId, PrincipalId* user) = 0;
};

struct IUserSessionEvents : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x0b3e5c25;

    /// A logon, an unlock or a reconnection.
    virtual qor::ResultCode OnSessionStart(uint32_t sessionId) = 0;

    /// A lock or a disconnection; also the first step of a logoff.
    virtual qor::ResultCode OnSessionStop(uint32_t sessionId) = 0;
    virtual qor::ResultCode OnOtherSessionEvent(uint32_t sessionId) = 0;
    virtual qor::ResultCode OnSessionDestroy(uint32_t sessionId) = 0;
};

struct IUserSessionEventsSubscription : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xbdae7076;

    virtual qor::ResultCode Subscribe(IUserSessionEvents* subscriber) = 0;
    virtual qor::ResultCode Unsubscribe(IUserSessionEvents* subscriber) = 0;
};

}  // namespace wd::computer_control
