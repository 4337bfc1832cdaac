#pragma once

#include "api/user_sessions.h"
#include "qor/object.h"

namespace wd::computer_control {

/// Stands in for a host that has no controller.
class UserSessionControllerDummy : public qor::SimpleObjectBase<IUserSessionController> {
public:
    qor::ResultCode LockSession(uint32_t) override { return qor::result::NotImplemented; }
    qor::ResultCode GetSessionState(uint32_t, bool*) override { return qor::result::NotImplemented; }
    qor::ResultCode GetActiveSessions(SessionIds*) override { return qor::result::NotImplemented; }
    qor::ResultCode GetSessionUser(uint32_t, PrincipalId*) override { return qor::result::NotImplemented; }
};

}  // namespace wd::computer_control
