#pragma once

#include "qor/interfaces.h"

namespace wd::key_word_control {

qor::ResultCode GetKeyWordControlProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::key_word_control
