#pragma once

#include "api/task/context.h"
#include "facade_desktop/parental_control_task/controls.h"
#include "qor/objptr.h"

namespace wd::parental_control {

/// Gathers the contexts of the running controls.
class ContextProvider {
public:
    ContextProvider(qor::IServiceLocator* locator, const TimedControls& controls);

    /// Complete, or it raises.
    TaskContext GetContext() const;

private:
    void GetComputerControlContext(TaskContext& context) const;
    void GetApplicationUsageControlContext(TaskContext& context) const;
    void GetInternetUsageControlContext(TaskContext& context) const;
    void GetSocialNetworkControlContext(TaskContext& context) const;

    const qor::objptr_t<qor::ITracer> tracer_;
    const TimedControls controls_;
};

}  // namespace wd::parental_control
