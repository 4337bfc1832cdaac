#pragma once

#include "api/processes.h"

// Whose process is it? All of these raise when the host cannot tell.

namespace wd::helpers {

UserId ExtractUserIdFromProcess(app_ctrl::IProcess& process);
PrincipalId ExtractPrincipalIdFromProcess(app_ctrl::IProcess& process);

UserId ExtractUserId(uint32_t processId, app_ctrl::IProcessMonitor* processes);
PrincipalId ExtractUserIdOfProcess(uint32_t processId, app_ctrl::IProcessMonitor* processes);

}  // namespace wd::helpers
