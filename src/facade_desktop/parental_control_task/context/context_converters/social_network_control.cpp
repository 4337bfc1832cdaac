#include "facade_desktop/parental_control_task/context/context_converters/social_network_control.h"

#include "internal/helpers/enum_tools/enum_converter.h"
#include "qor/rtl/error_handling.h"
#include "qor/trace.h"

namespace wd::parental_control::context_converters {
namespace {

using namespace services::social_network_control;
using qor::datetime::DateTime;
using wd::social_network_control::UserSocialNetworkContext;

constexpr helpers::EnumConverter<uint32_t, Protocol, 3> Kinds{
    {{0, Protocol::Undefined}, {1, Protocol::Facebook}, {2, Protocol::Twitter}}};

template <class To, class From>
qor::Optional<To> ConvertFlag(const qor::Optional<From>& flag) {
    return flag ? qor::Optional<To>(*flag != From{}) : std::nullopt;
}

// Each record, there and back.

ContactRecord Convert(const SocialNetworkContactEntry& entry) {
    return {{Kinds.Forward(entry.kind), entry.userId}, entry.email, DateTime(entry.lastAccessTime)};
}

SocialNetworkContactEntry Convert(const ContactRecord& record) {
    return {record.lastAccessTime.Ticks(), record.contactId.id, Kinds.Backward(record.contactId.protocol),
            record.email};
}

UserRecord Convert(const SocialNetworkUserEntry& entry) {
    return {.protocol = Kinds.Forward(entry.kind),
            .id = entry.userId,
            .nickname = entry.nickname,
            .fullName = entry.fullName,
            .profileUrl = entry.profileUrl,
            .ownAccount = ConvertFlag<bool>(entry.ownAccount),
            .lastAccessTime = DateTime(entry.lastAccessTime),
            .creationTime = DateTime(entry.creationTime)};
}

SocialNetworkUserEntry Convert(const UserRecord& record) {
    return {.lastAccessTime = record.lastAccessTime.Ticks(),
            .userId = record.id,
            .kind = Kinds.Backward(record.protocol),
            .nickname = record.nickname,
            .fullName = record.fullName,
            .profileUrl = record.profileUrl,
            .ownAccount = ConvertFlag<uint8_t>(record.ownAccount),
            .creationTime = record.creationTime.Ticks()};
}

MessageChainRecord Convert(const SocialNetworkMessageChainEntry& entry) {
    MessageChainRecord record{
        .id = entry.chainId, .subject = entry.subject, .lastAccessTime = DateTime(entry.lastAccessTime)};
    for (const qor::WString& id : entry.participants) record.participants.push_back({Kinds.Forward(entry.kind), id});
    return record;
}

SocialNetworkMessageChainEntry Convert(const MessageChainRecord& record) {
    SocialNetworkMessageChainEntry entry{record.lastAccessTime.Ticks(), record.id, record.subject};
    if (!record.participants.empty()) entry.kind = Kinds.Backward(record.participants.front().protocol);
    for (const ContactId& participant : record.participants) entry.participants.push_back(participant.id);
    return entry;
}

SentReportRecord Convert(const SocialNetworkPlainItem& item) {
    return {item.key, DateTime(item.lastAccessTime)};
}

SocialNetworkPlainItem Convert(const SentReportRecord& record) {
    return {record.lastAccessTime.Ticks(), record.key};
}

/// Converts lists of records, leaving out each one that cannot be converted.
class Conversion {
public:
    Conversion(qor::ITracer* tracer, const char* function) : tracer_(tracer), function_(function) {}

    template <class Record>
    auto All(const qor::Vector<Record>& records) const {
        qor::Vector<decltype(One(records.front()))> converted;
        converted.reserve(records.size());
        for (const Record& record : records) {
            // Only a damaged entry is skipped: running out of memory is not a reason to lose data.
            try {
                converted.push_back(One(record));
            } catch (const qor::Exception& error) {
                QOR_TRACE(tracer_, qor::TraceLevel::Warning)
                    << function_ << " Skipped an entry that cannot be converted: " << error;
            }
        }
        return converted;
    }

private:
    template <class Record>
    auto One(const Record& record) const {
        return Convert(record);
    }

    UserSocialNetworkContext One(const SocialNetworkUserContext& stored) const {
        qor::Check(!stored.userSid.empty(), u"a stored context without its user");
        return {stored.userSid,
                {.emails = All(stored.contacts),
                 .users = All(stored.users),
                 .messageChains = All(stored.messageChains),
                 .sentReports = All(stored.plainItems)}};
    }

    SocialNetworkUserContext One(const UserSocialNetworkContext& user) const {
        qor::Check(!user.userSecurityId.empty(), u"a context without its user");
        return {.userSid = user.userSecurityId,
                .plainItems = All(user.context.sentReports),
                .users = All(user.context.users),
                .contacts = All(user.context.emails),
                .messageChains = All(user.context.messageChains)};
    }

    qor::ITracer* const tracer_;
    const char* const function_;
};

}  // namespace

wd::social_network_control::Contexts ToSocialNetworkControlContext(const qor::Vector<SocialNetworkUserContext>& stored,
                                                                   qor::ITracer* tracer) {
    return Conversion(tracer, "wd::parental_control::context_converters::ToSocialNetworkControlContext").All(stored);
}

qor::Vector<SocialNetworkUserContext> FromSocialNetworkControlContext(
    const wd::social_network_control::Contexts& contexts, qor::ITracer* tracer) {
    return Conversion(tracer, "wd::parental_control::context_converters::FromSocialNetworkControlContext")
        .All(contexts);
}

}  // namespace wd::parental_control::context_converters
