#pragma once

#include "qor/interfaces.h"

namespace wd::application_usage_control {

qor::ResultCode GetApplicationUsageControlObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::application_usage_control
