#include "facade_desktop/parental_control_task/social_network_control/settings_converter.h"

#include "internal/helpers/user_info/principalid_converters.h"
#include "qor/text/cast.h"

namespace wd::parental_control::social_network_control {
namespace {

using namespace services::social_network_control;

Protocol ConvertKind(uint32_t kind) {
    const Protocol protocol{kind};
    return protocol == Protocol::Facebook || protocol == Protocol::Twitter ? protocol : Protocol::Undefined;
}

qor::Vector<ContactId> ConvertContacts(const qor::Vector<TaskContactId>& contacts) {
    qor::Vector<ContactId> converted;
    for (const auto& [kind, id] : contacts) converted.push_back({ConvertKind(kind), qor::text::NarrowToWide(id)});
    return converted;
}

qor::Vector<qor::WString> ForbiddenKeywords(const TaskUserSettings& user) {
    qor::Vector<qor::WString> words;
    if (!user.forbidKeywords) return words;
    for (const auto& [isEnabled, keyWord] : user.keywords) {
        if (isEnabled) words.push_back(keyWord);
    }
    return words;
}

qor::Vector<PersonalInfoEntry> ForbiddenPersonalInfo(const TaskUserSettings& user) {
    qor::Vector<PersonalInfoEntry> entries;
    if (!user.forbidPersonalInfo) return entries;
    for (const auto& info : user.personalInfo)
        entries.push_back({.personalInfo = info.keyWord, .description = info.alias});
    return entries;
}

}  // namespace

wd::social_network_control::Settings ConvertSettings(const TaskSettings& settings, bool canWritePersonalInfoToTraces) {
    const auto& [users, emails, sentReports, messageChains] = settings.socialNetworkDictionaryLimits;
    wd::social_network_control::Settings converted;
    for (const auto& [principalId, user] : settings.users) {
        if (!user.isEnabled || !user.socialNetworkControlEnabled) continue;
        using enum ContactsCheckingMode;
        converted.push_back({helpers::ConvertPrincipalIdToStringSid(principalId),
                             {.contactsCheckingMode = user.contactsCheckingMode ? WhiteList : BlackList,
                              .blackListOfUsers = ConvertContacts(user.blackListOfUsers),
                              .whiteListOfUsers = ConvertContacts(user.whiteListOfUsers),
                              .forbiddenKeywords = ForbiddenKeywords(user),
                              .forbiddenPersonalInfo = ForbiddenPersonalInfo(user),
                              .maximumNumberOfUsersInDictionary = users,
                              .maximumNumberOfMessageChainsInDictionary = messageChains,
                              .maximumNumberOfSentReportsInDictionary = sentReports,
                              .maximumNumberOfEmailsInDictionary = emails,
                              .canWritePersonalInfoToTraces = canWritePersonalInfoToTraces}});
    }
    return converted;
}

}  // namespace wd::parental_control::social_network_control
