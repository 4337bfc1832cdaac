#pragma once

#include "qor/interfaces.h"

namespace wd::services::key_word_control {

qor::ResultCode GetSessionFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::services::key_word_control
