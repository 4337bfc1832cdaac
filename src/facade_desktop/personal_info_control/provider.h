/*
 * Declares the function that gives callers an object factory through `out`.
 */
#pragma once

#include "qor/interfaces.h"

namespace wd::personal_info_control {

qor::ResultCode GetPersonalInfoControlProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::personal_info_control
