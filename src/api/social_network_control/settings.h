#pragma once

#include "api/social_network_control/events.h"
#include "api/users.h"

namespace wd::services::social_network_control {

/// Under any other value no contact is forbidden.
enum class ContactsCheckingMode : int32_t {
    BlackList = 0,  ///< Contacts on the black list are forbidden.
    WhiteList = 1,  ///< So are those that are not on the white list.
};

struct PersonalInfoEntry {
    qor::WString personalInfo;  ///< What must not be sent.
    qor::WString description;

    bool operator==(const PersonalInfoEntry&) const = default;
};

struct SocialNetworkControlSettings {
    ContactsCheckingMode contactsCheckingMode = ContactsCheckingMode::BlackList;
    qor::Vector<ContactId> blackListOfUsers;
    qor::Vector<ContactId> whiteListOfUsers;
    qor::Vector<qor::WString> forbiddenKeywords;  ///< They are reported, and never block.
    qor::Vector<PersonalInfoEntry> forbiddenPersonalInfo;
    uint32_t maximumNumberOfUsersInDictionary = 0;
    uint32_t maximumNumberOfMessageChainsInDictionary = 0;
    uint32_t maximumNumberOfSentReportsInDictionary = 0;
    uint32_t maximumNumberOfEmailsInDictionary = 0;
    bool canWritePersonalInfoToTraces = false;

    bool operator==(const SocialNetworkControlSettings&) const = default;
};

}  // namespace wd::services::social_network_control

namespace wd::social_network_control {

struct UserSettings {
    UserId userSecurityId;
    service::SocialNetworkControlSettings settings;

    bool operator==(const UserSettings&) const = default;
};

/// One record for each controlled user.
using Settings = qor::Vector<UserSettings>;

}  // namespace wd::social_network_control
