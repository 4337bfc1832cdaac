#pragma once

#include "api/processes.h"
#include "qor/objptr.h"

// Unless they return a result, these raise `CheckResultFailedException` when the host fails.

namespace wd::helpers {

qor::objptr_t<app_ctrl::IProcess> GetProcessByPID(uint32_t processId, app_ctrl::IProcessMonitor& processes);
uint32_t GetProcessId(app_ctrl::IProcess& process);
qor::objptr_t<app_ctrl::IApplication> GetProcessApplication(app_ctrl::IProcess& process);
uint64_t GetApplicationId(app_ctrl::IApplication& application);
qor::objptr_t<app_ctrl::IModule> GetExecutableModule(app_ctrl::IApplication& application);

/// Whether the application bears a trusted signature of the product's maker.
qor::ResultCode TryIsAppSignedByTW(qor::ITracer* tracer, app_ctrl::IApplication& application, bool& isSigned);
bool IsAppSignedByTW(qor::ITracer* tracer, app_ctrl::IApplication& application);

bool IsBrowserProcess(uint32_t processId, app_ctrl::IProcessMonitor& processes, app_ctrl::IBrowserDetector& detector);

ProcessCulture ExtractProcessCulture(uint32_t processId, app_ctrl::IProcessMonitor& processes,
                                     app_ctrl::IProcessCultureNameProvider& names,
                                     app_ctrl::ICultureProvider& cultures);

}  // namespace wd::helpers
