#pragma once

#include "api/social_network_control/context.h"
#include "api/task/context.h"
#include "qor/interfaces.h"

namespace wd::parental_control::context_converters {

// An entry that cannot be converted (a user without an id, a network that is not known) is left out with a warning
// through `tracer`, which may be null, and the rest converts: one damaged entry must not cost the others.

wd::social_network_control::Contexts ToSocialNetworkControlContext(const qor::Vector<SocialNetworkUserContext>& stored,
                                                                   qor::ITracer* tracer);

/// A conversation is stored with one network, that of its first participant.
qor::Vector<SocialNetworkUserContext> FromSocialNetworkControlContext(
    const wd::social_network_control::Contexts& contexts, qor::ITracer* tracer);

}  // namespace wd::parental_control::context_converters
