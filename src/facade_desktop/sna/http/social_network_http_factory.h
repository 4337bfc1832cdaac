#pragma once

#include "qor/interfaces.h"

namespace wd::social_network_control {

qor::ResultCode GetSocialNetworkFilterFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::social_network_control
