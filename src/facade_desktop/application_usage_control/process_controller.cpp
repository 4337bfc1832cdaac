#include "facade_desktop/application_usage_control/process_controller.h"

namespace wd::services {

qor::ResultCode ProcessController::TerminateProcess(uint32_t processId) {
    using enum qor::TraceLevel;
    return Boundary([&] {
        const auto pid = static_cast<int32_t>(processId);
        qor::objptr_t<app_ctrl::IProcess> process;
        const qor::ResultCode found = processMonitor_->GetProcessByPID(processId, process.put());
        if (found == qor::result::NotFound) {
            QOR_TRACE(Tracer(), Warning) << "TerminateProcess()/GetProcessByPID(), pid = " << pid << " not found";
            return;
        }
        qor::CheckResult(found);
        qor::Check(process);

        const qor::ResultCode answer = process->Terminate(ClosedApplicationExitCode);
        if (qor::Failed(answer)) {
            QOR_TRACE(Tracer(), Warning) << "TerminateProcess()/Terminate() failed, pid = " << pid
                                         << ", result = " << answer;
        }
        qor::CheckResult(answer);
        QOR_TRACE(Tracer(), Progress) << "Process with pid: " << pid << " was terminated";
    });
}

}  // namespace wd::services
