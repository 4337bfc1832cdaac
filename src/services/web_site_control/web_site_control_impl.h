/*
 * Declares the function through which a host obtains the web site control's object factory.
 */
#pragma once

#include "qor/interfaces.h"

namespace wd::services::web_site_control {

qor::ResultCode GetWebSiteControlFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::services::web_site_control
