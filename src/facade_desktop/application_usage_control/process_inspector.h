#pragma once

#include <optional>

#include "api/application_usage_control/facade.h"

namespace wd::application_usage_control {

struct StoppedProcessInfo {
    UserId userId;
    uint32_t processId = 0;
    qor::Hash16 applicationHash = {};
    uint64_t applicationId = 0;
};

/// Asks the host what a process is. Any thread. Raises when the host fails, unless it says otherwise.
class ProcessInspector {
public:
    ProcessInspector(qor::ITracer* tracer, const ApplicationUsageControlDependencies& dependencies)
        : tracer_(tracer), categorizer_(dependencies.processCategorizer), hasher_(dependencies.executableHasher) {}

    /// A failure gives nothing, and is traced unless `quietly`.
    std::optional<service::ApplicationInfo> BuildApplicationInfo(app_ctrl::IProcess& process,
                                                                 bool quietly = false) const;
    StoppedProcessInfo BuildStoppedProcessInfo(app_ctrl::IProcess& process) const;

    /// Whether it is of a kind whose activations the host reports.
    bool IsProcessSupportedByUsageMonitor(app_ctrl::IProcess& process) const;

private:
    qor::Hash16 GetApplicationHash(app_ctrl::IApplication& application) const;

    const qor::objptr_t<qor::ITracer> tracer_;
    const qor::objptr_t<app_ctrl::IProcessCategorizer> categorizer_;
    const qor::objptr_t<app_ctrl::IFileHashProvider> hasher_;
};

inline bool HasEnded(app_ctrl::IProcess& process) {
    uint32_t exitCode = 0;
    return process.GetExitState(&exitCode) == qor::result::Ok;
}

}  // namespace wd::application_usage_control
