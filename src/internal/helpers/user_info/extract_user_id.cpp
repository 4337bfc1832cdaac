#include "internal/helpers/user_info/extract_user_id.h"

#include "internal/helpers/user_info/principalid_converters.h"
#include "qor/services.h"

namespace wd::helpers {

UserId ExtractUserIdFromProcess(app_ctrl::IProcess& process) {
    return ConvertPrincipalIdToStringSid(ExtractPrincipalIdFromProcess(process));
}

qor::ResultCode TryExtractUserIdFromProcess(app_ctrl::IProcess& process, UserId& userId) {
    PrincipalId principalId;
    const qor::ResultCode answer = process.GetUser(&principalId);
    if (answer != qor::result::Ok) return qor::Failed(answer) ? answer : qor::result::Unexpected;
    return TryConvertSidToStringSid(principalId, userId);
}

PrincipalId ExtractPrincipalIdFromProcess(app_ctrl::IProcess& process) {
    PrincipalId principalId;
    qor::CheckOk(process.GetUser(&principalId));
    return principalId;
}

UserId ExtractUserId(uint32_t processId, app_ctrl::IProcessMonitor* processes) {
    return ConvertPrincipalIdToStringSid(ExtractUserIdOfProcess(processId, processes));
}

PrincipalId ExtractUserIdOfProcess(uint32_t processId, app_ctrl::IProcessMonitor* processes) {
    qor::Check(processes);
    return ExtractPrincipalIdFromProcess(
        *qor::Fetch(*processes, &app_ctrl::IProcessMonitor::GetProcessByPID, processId));
}

}  // namespace wd::helpers
