#pragma once

#include "api/social_network_control/settings.h"
#include "api/task/settings.h"

namespace wd::parental_control::social_network_control {

/// One record for each user for whom the control is on.
wd::social_network_control::Settings ConvertSettings(const TaskSettings& settings, bool canWritePersonalInfoToTraces);

}  // namespace wd::parental_control::social_network_control
