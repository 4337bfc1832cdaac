#pragma once

#include "qor/interfaces.h"
#include "qor/objptr.h"

namespace wd {

/// A locator that hands out `tracer` in place of the host's, and everything else from `locator`.
qor::objptr_t<qor::IServiceLocator> MakeServiceLocatorSocks(qor::IServiceLocator* locator,
                                                            qor::objptr_t<qor::ITracer> tracer);

}  // namespace wd
