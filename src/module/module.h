#pragma once

#include "api/module.h"

namespace wd {

/// What the library's exports run.
extern const ModuleExports Module;

}  // namespace wd
