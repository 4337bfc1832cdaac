#pragma once

#include "api/user_sessions.h"
#include "qor/services.h"

namespace wd::helpers {

/// Leaves out a session whose state cannot be read. Raises when the sessions cannot be listed.
inline computer_control::SessionIds GetActiveSessions(computer_control::IUserSessionController& controller) {
    auto sessionIds = qor::Fetch(controller, &computer_control::IUserSessionController::GetActiveSessions);
    erase_if(sessionIds, [&](uint32_t sessionId) {
        bool isInactive = true;
        return qor::Failed(controller.GetSessionState(sessionId, &isInactive)) || isInactive;
    });
    return sessionIds;
}

}  // namespace wd::helpers
