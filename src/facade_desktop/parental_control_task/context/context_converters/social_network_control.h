#pragma once

#include "api/social_network_control/context.h"
#include "api/task/context.h"

namespace wd::parental_control::context_converters {

// Both raise for a user without an id, and for a network that is not known.

wd::social_network_control::Contexts ToSocialNetworkControlContext(const qor::Vector<SocialNetworkUserContext>& stored);

/// A conversation is stored with one network, that of its first participant.
qor::Vector<SocialNetworkUserContext> FromSocialNetworkControlContext(
    const wd::social_network_control::Contexts& contexts);

}  // namespace wd::parental_control::context_converters
