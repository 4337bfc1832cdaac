#pragma once

#include <string>

#include "qor/interfaces.h"

namespace wd::computer_control {

/// Serves `IUserSessionController` over the machine's terminal services.
qor::ResultCode GetUserSessionControllerObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out);

/// "text: 5"
std::string MakeErrorText(std::string text, uint32_t code);
std::string MakeErrorTextSigned(std::string text, int32_t code);

}  // namespace wd::computer_control
