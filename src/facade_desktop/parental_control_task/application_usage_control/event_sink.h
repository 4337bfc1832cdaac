#pragma once

#include "api/application_usage_control/facade.h"

namespace wd::application_usage_control {

/// A sink that hands each session event to the product's sink for that kind. Raises when the host lacks one of the six.
qor::objptr_t<IApplicationUsageControlEventsSink> CreateEventSink(qor::IServiceLocator* locator,
                                                                  qor::objptr_t<time_control::IDateTimeProvider> clock);

}  // namespace wd::application_usage_control
