#pragma once

#include "qor/types/optional.h"
#include "qor/types/string.h"
#include "qor/types/vector.h"

// What a page of a social network showed, or what was posted to one.

namespace wd::social_network_control {

enum class Protocol : uint32_t { Undefined = 0, Facebook = 1, Twitter = 2 };
enum class MessageEventType : uint32_t { ListView = 0, MsgView = 1, MsgPost = 2 };
enum class MessageTransferType : uint32_t { Unknown = 0, IM = 1, Mail = 2, Forum = 3 };

/// As the controlled user sees it.
enum class MessageDirection : uint32_t { Unknown = 0, In = 1, Out = 2 };

using OptionalText = qor::Optional<qor::WString>;

/// One person, as far as an event describes them.
struct EventPropertyRecord {
    Protocol protocol = Protocol::Undefined;
    OptionalText socialNetworkId;
    OptionalText nickname;
    OptionalText fullName;
    OptionalText profileUrl;
    OptionalText email;

    bool operator==(const EventPropertyRecord&) const = default;
};

struct MessageRecord {
    MessageTransferType messageTransferType = MessageTransferType::Unknown;
    MessageEventType messageEventType = MessageEventType::ListView;
    OptionalText messageChainId;  ///< The conversation.
    Protocol protocol = Protocol::Undefined;
    MessageDirection direction = MessageDirection::Unknown;
    OptionalText currentUserSocialNetworkId;  ///< The controlled user's own account.
    qor::Optional<EventPropertyRecord> sender;
    qor::Vector<EventPropertyRecord> recipients;
    qor::Vector<EventPropertyRecord> participants;  ///< Those named besides the sender.
    OptionalText subject;
    OptionalText body;

    bool operator==(const MessageRecord&) const = default;
};

}  // namespace wd::social_network_control

namespace wd::services::social_network_control {

using wd::social_network_control::EventPropertyRecord;
using wd::social_network_control::MessageDirection;
using wd::social_network_control::MessageEventType;
using wd::social_network_control::MessageRecord;
using wd::social_network_control::MessageTransferType;
using wd::social_network_control::OptionalText;
using wd::social_network_control::Protocol;

/// An account. Ids are compared exactly.
struct ContactId {
    Protocol protocol = Protocol::Undefined;  ///< In a black or white list, `Undefined` is any network.
    qor::WString id;

    auto operator<=>(const ContactId&) const = default;
};

}  // namespace wd::services::social_network_control

namespace wd::social_network_control {
namespace service = services::social_network_control;
}
