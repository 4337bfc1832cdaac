#pragma once

#include "qor/interfaces.h"

namespace wd::web_site_control {

qor::ResultCode GetWebSiteControlFacadeFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::web_site_control
