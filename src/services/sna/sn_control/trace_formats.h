#pragma once

#include "api/social_network_control/reports.h"
#include "api/social_network_control/settings.h"
#include "qor/trace.h"

namespace wd::services::social_network_control {

/// Writes one record. It has the lists only if the settings let personal data into traces.
void PrintSettings(qor::ITracer* tracer, const UserId& userSecurityId, const SocialNetworkControlSettings& settings);

// These write names, addresses and the beginnings of messages: only for users whose settings allow that.
qor::TraceStream& operator<<(qor::TraceStream& stream, const MessageCheckReport& report);
qor::TraceStream& operator<<(qor::TraceStream& stream, const KeywordsCheckReport& report);
qor::TraceStream& operator<<(qor::TraceStream& stream, const EventPropertyRecord& person);
qor::TraceStream& operator<<(qor::TraceStream& stream, const MessageRecord& message);

}  // namespace wd::services::social_network_control
