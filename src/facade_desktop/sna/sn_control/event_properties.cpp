#include "facade_desktop/sna/sn_control/event_properties.h"

#include "qor/rtl/error_handling.h"

namespace wd::social_network_control {
namespace {

using Event = sna_engine::IEventProperties;

template <class Getter, class... Index>
OptionalText GetOptionalProperty(Event& event, Getter getter, Index... index) {
    qor::WString text;
    if (qor::Failed((event.*getter)(index..., &text))) return {};
    return text;
}

template <class Getter>
qor::WString GetRequiredProperty(Event& event, Getter getter) {
    qor::WString text;
    qor::Check(qor::Succeeded((event.*getter)(&text)), u"the event lacks a property that it needs");
    return text;
}

Protocol ReadProtocol(Event& event) {
    const qor::WString network = GetRequiredProperty(event, &Event::GetNetwork);
    if (network == u"facebook") return Protocol::Facebook;
    return network == u"twitter" ? Protocol::Twitter : Protocol::Undefined;
}

MessageTransferType ReadTransferType(Event& event) {
    const qor::WString kind = GetRequiredProperty(event, &Event::GetPageKind);
    if (kind == u"im") return MessageTransferType::IM;
    if (kind == u"mail") return MessageTransferType::Mail;
    return kind == u"forum" ? MessageTransferType::Forum : MessageTransferType::Unknown;
}

MessageDirection ReadDirection(Event& event) {
    sna_engine::Direction direction{};
    if (qor::Failed(event.GetDirection(&direction))) return MessageDirection::Unknown;
    if (direction == sna_engine::Direction::Incoming) return MessageDirection::In;
    return direction == sna_engine::Direction::Outgoing ? MessageDirection::Out : MessageDirection::Unknown;
}

/// The getters that describe one person. Those of a recipient take an index.
template <class... Index>
struct UserProperties {
    using Getter = qor::ResultCode (Event::*)(Index..., qor::WString*);

    /// Absent when the event has none of the five.
    qor::Optional<EventPropertyRecord> Read(Event& event, Protocol protocol, Index... index) const {
        const auto get = [&](Getter getter) { return GetOptionalProperty(event, getter, index...); };
        EventPropertyRecord person{protocol, get(id), get(nickname), get(fullName), get(profileUrl), get(email)};
        if (person == EventPropertyRecord{protocol}) return {};
        return person;
    }

    Getter id, nickname, fullName, profileUrl, email;
};

constexpr UserProperties<> SenderProperties = {&Event::GetSenderId, &Event::GetSenderNickname,
                                               &Event::GetSenderFullName, &Event::GetSenderProfileUrl,
                                               &Event::GetSenderEmail};

constexpr UserProperties<uint32_t> RecipientProperties = {&Event::GetRecipientId, &Event::GetRecipientNickname,
                                                          &Event::GetRecipientFullName, &Event::GetRecipientProfileUrl,
                                                          &Event::GetRecipientEmail};

}  // namespace

bool IsProfileEvent(Event& event) {
    return GetRequiredProperty(event, &Event::GetPageKind) == u"profile";
}

MessageRecord BuildMessageRecord(Event& event, MessageEventType type) {
    MessageRecord record;
    record.protocol = ReadProtocol(event);
    record.messageTransferType = ReadTransferType(event);
    record.messageEventType = type;
    if (record.protocol == Protocol::Facebook) {
        record.messageChainId = GetOptionalProperty(event, &Event::GetMessageChainId);
    }
    record.direction = ReadDirection(event);
    record.currentUserSocialNetworkId = GetOptionalProperty(event, &Event::GetCurrentUserId);
    record.sender = SenderProperties.Read(event, record.protocol);
    for (uint32_t index = 0; const auto person = RecipientProperties.Read(event, record.protocol, index); ++index) {
        record.participants.push_back(*person);
    }
    record.subject = GetOptionalProperty(event, &Event::GetSubject);
    record.body = GetOptionalProperty(event, &Event::GetBody);
    return record;
}

EventPropertyRecord BuildProfileRecord(Event& event) {
    EventPropertyRecord owner;
    owner.protocol = ReadProtocol(event);
    owner.socialNetworkId = GetOptionalProperty(event, &Event::GetProfileOwnerId);
    owner.profileUrl = GetOptionalProperty(event, &Event::GetProfileOwnerProfileUrl);
    owner.nickname = GetOptionalProperty(event, &Event::GetProfileOwnerNickname);
    return owner;
}

void ApplyBlockVerdict(Event& event) {
    if (!GetOptionalProperty(event, &Event::GetSubject)->empty()) qor::CheckResult(event.SetSubject({}));
    if (!GetOptionalProperty(event, &Event::GetBody)->empty()) qor::CheckResult(event.SetBody({}));
}

}  // namespace wd::social_network_control
