#pragma once

#include "api/task/settings.h"
#include "host/core/host.h"
#include "host/scenario/field.h"

namespace host {

/// Reads a scenario's "settings" and "users" (docs/settings.md) into the product's records, and has the module convert
/// them. Raises `ScenarioError` for a bad field, and the module's failure as an exception.
wd::parental_control::TaskSettings ConvertSettings(Host& host, const Field& scenario);

}  // namespace host
