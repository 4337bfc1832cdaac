#pragma once

#include "qor/interfaces.h"

namespace wd::internet_usage_control {

/// Serves `IFilterFactoryProvider`.
qor::ResultCode GetFilterFactoryProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::internet_usage_control
