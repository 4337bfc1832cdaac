#pragma once

#include "api/web_site_control/facade.h"

namespace wd::web_site_control {

/// False for a response that nobody reads: a script, data, a font, a style sheet or what a style sheet loads.
bool IsCriticalForProcessing(const FacadeSessionRequest& request, qor::ITracer* tracer);

}  // namespace wd::web_site_control
