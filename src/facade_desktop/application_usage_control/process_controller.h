#pragma once

#include "api/application_usage_control/service.h"
#include "api/processes.h"
#include "qor/object.h"

namespace wd::services {

/// Windows' STATUS_FATAL_APP_EXIT.
inline constexpr uint32_t ClosedApplicationExitCode = 0x40000015;

class ProcessController : public qor::ObjectBase<IProcessController> {
public:
    ProcessController(qor::IServiceLocator* locator, qor::objptr_t<app_ctrl::IProcessMonitor> processMonitor)
        : ObjectBase(locator), processMonitor_(std::move(processMonitor)) {}

    qor::ResultCode TerminateProcess(uint32_t processId) override;

private:
    const qor::objptr_t<app_ctrl::IProcessMonitor> processMonitor_;
};

}  // namespace wd::services
