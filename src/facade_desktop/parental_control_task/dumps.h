#pragma once

#include "api/task/context.h"
#include "api/task/settings.h"
#include "qor/object.h"

namespace wd::parental_control {

/// All but the social-network part.
qor::TraceStream& operator<<(qor::TraceStream& stream, const TaskContext& context);

/// Traces the settings as JSON, if progress is traced at all; then it raises when the host cannot write them.
/// Personal data, key words and contacts are left out unless `canWritePersonalInfo`.
void TraceTaskSettings(const qor::ObjectRootEx& services, const TaskSettings& settings, bool canWritePersonalInfo);

}  // namespace wd::parental_control
