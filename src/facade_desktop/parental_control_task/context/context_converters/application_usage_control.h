#pragma once

#include "api/application_usage_control/records.h"
#include "api/task/context.h"

namespace wd::parental_control::context_converters {

services::application_usage_control::UserContexts ToApplicationUsageControlContext(
    const qor::Vector<ApplicationControlUserContext>& stored);

/// Times lose their fractions of a second.
qor::Vector<ApplicationControlUserContext> FromApplicationUsageControlContext(
    const services::application_usage_control::UserContexts& contexts);

}  // namespace wd::parental_control::context_converters
