#pragma once

#include "qor/interfaces.h"

namespace wd::services::social_network_control {

qor::ResultCode GetSocialNetworkControlServiceFactoryObjectFactory(qor::IServiceLocator* locator,
                                                                   qor::IObjectFactory** out);

}  // namespace wd::services::social_network_control
