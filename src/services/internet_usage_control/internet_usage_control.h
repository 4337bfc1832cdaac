#pragma once

#include "qor/interfaces.h"

namespace wd::services::internet_usage_control {

/// Serves the `IInternetUsageControlFactory` whose services each keep one user's internet time.
qor::ResultCode GetServiceFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::services::internet_usage_control
