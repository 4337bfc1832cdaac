#pragma once

#include "api/social_network_control/events.h"
#include "api/users.h"
#include "qor/system/datetime/datetime.h"

// What has been learnt from a user's traffic, and outlives the module.

namespace wd::services::social_network_control {

/// In a context, an e-mail address of an account. In a list of contacts, `email` holds the account's best name and
/// `lastAccessTime` the time when it was first met.
struct ContactRecord {
    ContactId contactId;
    qor::WString email;
    qor::datetime::DateTime lastAccessTime;

    bool operator==(const ContactRecord&) const = default;
};

using ContactRecords = qor::Vector<ContactRecord>;

struct UserRecord {
    Protocol protocol = Protocol::Undefined;
    qor::WString id;
    OptionalText nickname;
    OptionalText fullName;
    OptionalText profileUrl;
    qor::Optional<bool> ownAccount;  ///< The account is one of the controlled user's.
    qor::datetime::DateTime lastAccessTime;
    qor::datetime::DateTime creationTime;

    bool operator==(const UserRecord&) const = default;
};

struct MessageChainRecord {
    qor::WString id;
    OptionalText subject;
    qor::Vector<ContactId> participants;
    qor::datetime::DateTime lastAccessTime;

    bool operator==(const MessageChainRecord&) const = default;
};

using ReportKey = uint64_t;

struct SentReportRecord {
    ReportKey key = 0;
    qor::datetime::DateTime lastAccessTime;

    bool operator==(const SentReportRecord&) const = default;
};

}  // namespace wd::services::social_network_control

namespace wd::social_network_control {

struct SocialNetworkContext {
    service::ContactRecords emails;
    qor::Vector<service::UserRecord> users;
    qor::Vector<service::MessageChainRecord> messageChains;
    qor::Vector<service::SentReportRecord> sentReports;

    bool operator==(const SocialNetworkContext&) const = default;
};

struct UserSocialNetworkContext {
    UserId userSecurityId;
    SocialNetworkContext context;

    bool operator==(const UserSocialNetworkContext&) const = default;
};

using Contexts = qor::Vector<UserSocialNetworkContext>;

}  // namespace wd::social_network_control
