#pragma once

#include "services/sna/sn_control/users_base.h"

namespace wd::services::social_network_control {

/// A message in which it is known who is who.
struct Message {
    MessageDirection direction = MessageDirection::Unknown;
    UserPtr currentUser;  ///< The controlled user's own account; null when the page does not tell.
    Users contacts;       ///< The other people to whom the controlled user talks in it.
    OptionalText subject;
    qor::WString body;
};

/// Makes messages of what pages show, and learns from them. Any thread.
class MessageFactory {
public:
    MessageFactory(std::shared_ptr<UsersBase> users, std::shared_ptr<IMessageChainsDictionary> chains)
        : users_(std::move(users)), chains_(std::move(chains)) {}

    /// Deduces what the record leaves open, from the record itself and from the conversation that it belongs to.
    /// Raises for a network that is not known.
    Message CreateMessage(const MessageRecord& record) const;

private:
    std::shared_ptr<UsersBase> users_;
    std::shared_ptr<IMessageChainsDictionary> chains_;
};

}  // namespace wd::services::social_network_control
