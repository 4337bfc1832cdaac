#pragma once

#include "qor/interfaces.h"

namespace wd::services::application_usage_control {

qor::ResultCode GetApplicationUsageServiceObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::services::application_usage_control
