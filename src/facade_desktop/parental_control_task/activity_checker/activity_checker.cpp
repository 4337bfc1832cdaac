#include "facade_desktop/parental_control_task/activity_checker/activity_checker.h"

#include "computer_control/computer_control.h"
#include "facade_desktop/parental_control_task/application_usage_control/application_usage_control.h"

namespace wd::parental_control {

void ActivityChecker::RunOnce() {
    Boundary([&] { catchUp_(); });

    // An application that cannot be checked must not free the computer from its limits.
    Boundary([&] { controls_.subsystems.applicationUsage->CheckActivity(); });

    qor::Check(controls_.computer.CheckActivity(), u"computer control cannot check activity");
}

}  // namespace wd::parental_control
