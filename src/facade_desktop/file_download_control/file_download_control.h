#pragma once

#include "qor/interfaces.h"

namespace wd::file_download_control {

qor::ResultCode GetFileDownloadControlProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::file_download_control
