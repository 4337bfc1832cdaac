#pragma once

#include <functional>

#include "facade_desktop/parental_control_task/controls.h"
#include "facade_desktop/parental_control_task/periodic_job.h"

namespace wd::parental_control {

/// Has the controls of time look at the clock.
class ActivityChecker : public ClosableRunnable {
public:
    static constexpr std::chrono::milliseconds Period{3000};

    /// `catchUp` first completes what a failure left undone since the last check, and traces what it meets.
    ActivityChecker(qor::IServiceLocator* locator, const TimedControls& controls, std::function<void()> catchUp)
        : ClosableRunnable(locator), controls_(controls), catchUp_(std::move(catchUp)) {}

private:
    void RunOnce() override;

    const TimedControls controls_;
    const std::function<void()> catchUp_;
};

}  // namespace wd::parental_control
