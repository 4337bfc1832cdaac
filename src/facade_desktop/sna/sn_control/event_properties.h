#pragma once

#include "api/social_network_control/analysis_engine.h"
#include "api/social_network_control/events.h"

namespace wd::social_network_control {

// Reads the engine's events. All raise `CheckFailedException` when the network or the page kind is needed and missing.

bool IsProfileEvent(sna_engine::IEventProperties& event);

/// The event's recipients become the record's participants: who is what is for the service to deduce.
MessageRecord BuildMessageRecord(sna_engine::IEventProperties& event, MessageEventType type);
EventPropertyRecord BuildProfileRecord(sna_engine::IEventProperties& event);

/// Empties the subject and the body.
void ApplyBlockVerdict(sna_engine::IEventProperties& event);

}  // namespace wd::social_network_control
