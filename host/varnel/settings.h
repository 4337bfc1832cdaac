#pragma once

#include "api/task/settings.h"
#include "host/core/host.h"
#include "host/scenario/field.h"

namespace host {

wd::parental_control::TaskSettings ConvertSettings(Host& host, const Field& scenario);

}  // namespace host
