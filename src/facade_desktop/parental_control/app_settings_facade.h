/*
 * Declares the entry point that provides the facade's object factory.
 */
#pragma once

#include "qor/interfaces.h"

namespace wd::parental_control {

qor::ResultCode GetFacadeObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::parental_control
