#pragma once

#include "api/processes.h"

// Whose process is it? All of these raise when the host cannot tell.

namespace wd::helpers {

UserId ExtractUserIdFromProcess(app_ctrl::IProcess& process);

/// The same for a process that is asked again and again: the host's failure, or an owner that is no SID, is answered
/// and not raised, and leaves `userId` as it was. Only a lack of memory raises.
qor::ResultCode TryExtractUserIdFromProcess(app_ctrl::IProcess& process, UserId& userId);
PrincipalId ExtractPrincipalIdFromProcess(app_ctrl::IProcess& process);

UserId ExtractUserId(uint32_t processId, app_ctrl::IProcessMonitor* processes);
PrincipalId ExtractUserIdOfProcess(uint32_t processId, app_ctrl::IProcessMonitor* processes);

}  // namespace wd::helpers
