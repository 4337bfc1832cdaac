#pragma once

#include "api/task/settings.h"
#include "facade_desktop/web_activity/web_activity.h"

namespace wd::parental_control::web_site_control {

using wd::web_site_control::WebSiteControlFacadeSettings;

/// Leaves out the users and the URL rules that are switched off.
WebSiteControlFacadeSettings ConvertSettings(const TaskSettings& settings);

web_activity::WebActivitySettings ConvertToWebActivitySettings(const WebSiteControlFacadeSettings& settings);

}  // namespace wd::parental_control::web_site_control
