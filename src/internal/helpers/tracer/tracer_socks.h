#pragma once

#include <string_view>

#include "qor/interfaces.h"
#include "qor/objptr.h"

namespace wd {

/// A tracer that puts `prefix` and a tab before every record and hands it to the locator's tracer.
qor::objptr_t<qor::ITracer> MakeTracerSocks(qor::IServiceLocator* locator, std::string_view prefix);

}  // namespace wd
