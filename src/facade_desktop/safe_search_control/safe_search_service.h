#pragma once

#include "qor/interfaces.h"

namespace wd::safe_search_control {

qor::ResultCode GetSafeSearchServiceObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::safe_search_control
