#pragma once

#include "qor/interfaces.h"

namespace wd::social_network_control {

qor::ResultCode GetSocialNetworkControlFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::social_network_control
