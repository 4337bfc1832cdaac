#pragma once

#include "qor/interfaces.h"

namespace wd::internet_usage_control {

/// Serves the `IInternetUsageControlFactory` whose facades keep a service for each controlled user.
qor::ResultCode GetControlFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::internet_usage_control
