#pragma once

#include "api/task/settings.h"
#include "computer_control/records.h"

namespace wd::parental_control::computer_control {

/// Of two entries for one user the later counts. Raises for a principal id that is no SID.
ComputerControl::UserSettingsMap ConvertSettings(const TaskSettings& settings);

}  // namespace wd::parental_control::computer_control
