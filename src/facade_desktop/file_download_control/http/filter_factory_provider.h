#pragma once

#include "qor/interfaces.h"

namespace wd::file_download_control {

qor::ResultCode GetFilterFactoryProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::file_download_control
