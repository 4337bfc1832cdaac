#pragma once

#include "qor/interfaces.h"

namespace wd::services::file_transfer_control {

qor::ResultCode GetFileTransferControlObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::services::file_transfer_control
