#include "services/sna/sn_control/trace_formats.h"

#include <span>

namespace wd::services::social_network_control {
namespace {

using qor::TraceStream;
using social_network_control::operator<<;

constexpr size_t TracedLength = 40;
constexpr size_t Whole = std::u16string_view::npos;

constexpr const char* ProtocolNames[] = {"Undefined", "Facebook", "Twitter"};
constexpr const char* EventTypeNames[] = {"ListView", "MsgView", "MsgPost"};
constexpr const char* TransferTypeNames[] = {"Unknown", "IM", "Mail", "Forum"};
constexpr const char* DirectionNames[] = {"?", "In", "Out"};

template <class Enum>
const char* NameOf(Enum value, std::span<const char* const> names) {
    const auto index = static_cast<uint32_t>(value);
    return index < names.size() ? names[index] : "";
}

std::u16string_view Cut(const qor::WString& text, size_t length = TracedLength) {
    return text.view().substr(0, length);
}

/// Nothing for an absent text.
auto Field(const char* label, const OptionalText& text, size_t length = TracedLength) {
    return [=, &text](TraceStream& stream) {
        if (text) stream << label << Cut(*text, length);
    };
}

TraceStream& operator<<(TraceStream& stream, const ContactId& contact) {
    return stream << "{id=" << contact.id << ", protocol=" << contact.protocol << "}";
}

TraceStream& operator<<(TraceStream& stream, const PersonalInfoEntry& entry) {
    return stream << "{ personalInfo=" << entry.personalInfo << " description=" << entry.description << " }";
}

template <class Element>
auto List(const qor::Vector<Element>& elements) {
    return [&elements](TraceStream& stream) {
        stream << "[";
        const char* separator = " ";
        for (const Element& element : elements) stream << std::exchange(separator, ", ") << element;
        stream << (elements.empty() ? "]" : " ]");
    };
}

TraceStream& operator<<(TraceStream& stream, const SocialNetworkControlSettings& settings) {
    stream << "{ contactsCheckingMode=" << settings.contactsCheckingMode;
    if (settings.canWritePersonalInfoToTraces) {
        stream << " blackListOfUsers=" << List(settings.blackListOfUsers)
               << " whiteListOfUsers=" << List(settings.whiteListOfUsers)
               << " forbiddenKeywords=" << List(settings.forbiddenKeywords)
               << " forbiddenPersonalInfo=" << List(settings.forbiddenPersonalInfo);
    }
    return stream << " maximumNumberOfUsersInDictionary=" << settings.maximumNumberOfUsersInDictionary
                  << " maximumNumberOfMessageChainsInDictionary=" << settings.maximumNumberOfMessageChainsInDictionary
                  << " maximumNumberOfSentReportsInDictionary=" << settings.maximumNumberOfSentReportsInDictionary
                  << " maximumNumberOfEmailsInDictionary=" << settings.maximumNumberOfEmailsInDictionary
                  << " canWritePersonalInfoToTraces=" << settings.canWritePersonalInfoToTraces << " }";
}

template <class Report>
TraceStream& BeginReport(TraceStream& stream, const Report& report) {
    return stream << "{ userSecurityId=" << report.userSecurityId
                  << " direction=" << NameOf(report.direction, DirectionNames) << " contactId=" << report.contactId
                  << " bestContactName=" << report.bestContactName;
}

}  // namespace

void PrintSettings(qor::ITracer* tracer, const UserId& userSecurityId, const SocialNetworkControlSettings& settings) {
    QOR_TRACE(tracer, qor::TraceLevel::Progress)
        << "Social network control settings: " << settings << " (userSecurityId=" << userSecurityId << ")";
}

TraceStream& operator<<(TraceStream& stream, const MessageCheckReport& report) {
    return BeginReport(stream, report) << " subject=" << Cut(report.subject) << " body=" << Cut(report.body)
                                       << " isMessageBlocked=" << report.isMessageBlocked
                                       << " blockReason=" << report.blockReason
                                       << " personalInfoFound=" << report.personalInfoFound
                                       << " keywordsFound=" << report.keywordsFound << " }";
}

TraceStream& operator<<(TraceStream& stream, const KeywordsCheckReport& report) {
    return BeginReport(stream, report) << " keyword=" << report.keyword << " keywordAlias=" << report.keywordAlias
                                       << " }";
}

TraceStream& operator<<(TraceStream& stream, const EventPropertyRecord& person) {
    return stream << "{ protocol=" << NameOf(person.protocol, ProtocolNames)
                  << Field(" socialNetworkId=", person.socialNetworkId, Whole) << Field(" nickname=", person.nickname)
                  << Field(" fullName=", person.fullName) << Field(" profileUrl=", person.profileUrl)
                  << Field(" email=", person.email) << " }";
}

TraceStream& operator<<(TraceStream& stream, const MessageRecord& message) {
    stream << "{ messageTransferType=" << NameOf(message.messageTransferType, TransferTypeNames)
           << " messageEventType=" << NameOf(message.messageEventType, EventTypeNames)
           << Field(" messageChainId=", message.messageChainId, Whole)
           << " protocol=" << NameOf(message.protocol, ProtocolNames)
           << " direction=" << NameOf(message.direction, DirectionNames)
           << Field(" currentUserSocialNetworkId=", message.currentUserSocialNetworkId, Whole);
    if (message.sender) stream << " sender=" << *message.sender;
    return stream << " recipients=" << List(message.recipients) << " participants=" << List(message.participants)
                  << Field(" subject=", message.subject) << Field(" body=", message.body) << " }";
}

}  // namespace wd::services::social_network_control
