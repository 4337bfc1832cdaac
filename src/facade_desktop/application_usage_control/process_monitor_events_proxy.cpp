#include "facade_desktop/application_usage_control/process_monitor_events_proxy.h"

#include "facade_desktop/application_usage_control/process_controller.h"

namespace wd::application_usage_control {

using app_ctrl::IProcess;

qor::ResultCode ProcessMonitorEventsProxy::OnProcessStarted(IProcess* process) {
    const qor::ResultCode answer = Forward(&IProcessMonitorEventsReciever::OnStartApplication, process);
    return answer == qor::result::False ? process->Terminate(services::ClosedApplicationExitCode) : answer;
}

qor::ResultCode ProcessMonitorEventsProxy::OnProcessStopped(IProcess* process) {
    return Forward(&IProcessMonitorEventsReciever::OnStopApplication, process);
}

qor::ResultCode ProcessMonitorEventsProxy::OnProcessActivated(IProcess* process) {
    return Forward(&IProcessMonitorEventsReciever::OnActivateApplication, process);
}

qor::ResultCode ProcessMonitorEventsProxy::OnProcessDeactivated(IProcess* process) {
    return Forward(&IProcessMonitorEventsReciever::OnDeactivateApplication, process);
}

qor::ResultCode ProcessMonitorEventsProxy::Reset() {
    const qor::sync::LockGuard guard(lock_);
    receiver_ = nullptr;
    return qor::result::Ok;
}

qor::ResultCode ProcessMonitorEventsProxy::Forward(Event event, IProcess* process) {
    qor::sync::LockGuard guard(lock_);
    const qor::objptr_t<IProcessMonitorEventsReciever> receiver = receiver_;
    guard.Unlock();
    if (!receiver) return qor::result::Unexpected;
    return process ? (*receiver.*event)(process) : qor::result::InvalidArgument;
}

}  // namespace wd::application_usage_control
