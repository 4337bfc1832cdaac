#pragma once

#include "api/process_events.h"
#include "host/core/subscribers.h"
#include "host/desktop/processes.h"

namespace host {

/// Tells of processes that start, stop and come to the front, and names the built-in categories.
/// Steps: "launch", "focus" and "quit".
class ProcessEvents : public Feature, public Service<app_ctrl::IActivationProcessSource> {
public:
    explicit ProcessEvents(Host& host);

    /// Deactivates the process that was in front.
    void Focus(Process& process);

    /// Over the process in front.
    qor::ResultCode CreateEnumerator(app_ctrl::IEnumProcesses** out) override;

    std::vector<std::string_view> StepKinds() const override { return {"launch", "focus", "quit"}; }
    Effect Read(const Field& step) override;
    void ReleaseModuleObjects() override;

    Subscribers<app_ctrl::IProcessMonitorEventsSource, app_ctrl::IProcessMonitorEvents> lifetime;
    Subscribers<app_ctrl::IProcessUsageMonitor, app_ctrl::IProcessUsageMonitorEvents> usage;

private:
    /// Complains through `named` when there is none.
    qor::objptr_t<Process> FindProcess(const User& user, Application& application, const Field& named,
                                       std::string_view verb);

    Host& host_;
    Processes& processes_;

    std::mutex lock_;
    qor::objptr_t<Process> inFront_;
};

}  // namespace host
