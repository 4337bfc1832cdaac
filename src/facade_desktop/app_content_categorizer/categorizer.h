/*
 * Declares the entry point that hands out the factory of application rating categorizers.
 */
#pragma once

#include "qor/interfaces.h"

namespace wd::app_content_categorizer_facade::deterministic {

qor::ResultCode GetApplicationContentCategorizerObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

}  // namespace wd::app_content_categorizer_facade::deterministic
