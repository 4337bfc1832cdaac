#pragma once

#include "qor/interfaces.h"

namespace wd::personal_info_control {

qor::ResultCode GetFilterFactoryProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::personal_info_control
