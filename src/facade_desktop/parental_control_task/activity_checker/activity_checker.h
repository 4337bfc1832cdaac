#pragma once

#include "facade_desktop/parental_control_task/controls.h"
#include "facade_desktop/parental_control_task/periodic_job.h"

namespace wd::parental_control {

/// Has the controls of time look at the clock.
class ActivityChecker : public ClosableRunnable {
public:
    static constexpr std::chrono::milliseconds Period{3000};

    ActivityChecker(qor::IServiceLocator* locator, const TimedControls& controls)
        : ClosableRunnable(locator), controls_(controls) {}

private:
    void RunOnce() override;

    const TimedControls controls_;
};

}  // namespace wd::parental_control
