#pragma once

#include "api/web_site_control/settings.h"
#include "qor/trace.h"

namespace wd::services::web_site_control {

qor::TraceStream& operator<<(qor::TraceStream& stream, const Verdict& verdict);
qor::TraceStream& operator<<(qor::TraceStream& stream, const WebSiteControlSettings& settings);

}  // namespace wd::services::web_site_control
