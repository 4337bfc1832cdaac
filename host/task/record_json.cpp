/*
 * Turns the task's settings and context into JSON and reads the context back, with no code of its
 * own for a single record. Boost.Describe lists the members of each record, ForEachMember walks
 * them, and ToJson and FromJson recurse through them, choosing a form by the member's type. The
 * two must agree on that form, since ContextFromJson reads what ContextToJson writes. The context
 * is split into one text per member, while the settings make a single text and are only written.
 */
#include "host/task/record_json.h"

#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <boost/mp11/algorithm.hpp>

#include "qor/text/cast.h"

namespace fc {
// The descriptions stand in the namespaces of their types because Boost.Describe finds them by
// argument-dependent lookup. The listed names become the JSON keys: a member left out is neither
// written nor read, and a renamed one no longer matches texts written before.
BOOST_DESCRIBE_STRUCT(GUID, (), (data1, data2, data3, data4))
}

namespace wd::services::key_word_control {
BOOST_DESCRIBE_STRUCT(KeyWordInfo, (), (keyWord, alias))
}

namespace wd::parental_control {

// clang-format off
BOOST_DESCRIBE_STRUCT(DayTimeRange, (), (type, from, to))
BOOST_DESCRIBE_STRUCT(TaskDayRestriction, (), (useDayLimit, dayLimitInSeconds, usePeriods, periods, useOutage,
    outageRegularityInSeconds, outageDurationInSeconds))
BOOST_DESCRIBE_STRUCT(TaskApplicationSettings, (), (applicationId, applicationHash, isInBlackList, schedule,
    askToBlock))
BOOST_DESCRIBE_STRUCT(TaskCategorySettings, (), (categoryId, isEnabled))
BOOST_DESCRIBE_STRUCT(TaskKeywordSettings, (), (isEnabled, keyWord))
BOOST_DESCRIBE_STRUCT(TaskContactId, (), (kind, identifier))
BOOST_DESCRIBE_STRUCT(TaskComputerControlSettings, (), (isEnabled, schedule, askToBlock, secondFlag, timeStamp))
BOOST_DESCRIBE_STRUCT(TaskUrlRule, (), (isEnabled, isBlackList, urlMask, needExpandMask))
BOOST_DESCRIBE_STRUCT(TaskFileDownloadFormat, (), (isEnabled, format))
BOOST_DESCRIBE_STRUCT(TaskUserSettings, (), (isEnabled, applicationControlEnabled, applications, applicationCategories,
    enableAgeRequirements, ageRequirements, enableBlockedContentCategories, blockedContentCategories,
    personalInfoControlEnabled, personalInfo, keywordControlEnabled, keywords, socialNetworkControlEnabled,
    blackListOfUsers, contactsCheckingMode, whiteListOfUsers, forbidKeywords, forbidPersonalInfo, computerControl,
    webSiteControlEnabled, allowWhiteListOnly, urlRules, denyCategories, strictProhibitedCategories, webActivityEnabled,
    internetControlEnabled, internetSchedule, safeSearchEnabled, searchActivityEnabled, fileDownloadControlEnabled,
    fileDownloadFormats))
BOOST_DESCRIBE_STRUCT(TaskUserSettingsEntry, (), (principalId, settings))
BOOST_DESCRIBE_STRUCT(TaskSettings, (), (isEnabled, socialNetworkDictionaryLimits, ratingSystem,
    applicationUsagePeriods, furtherPeriods, isTemporaryWhiteListEnabled, useVerdictCache, users,
    additionalUserSettings))

BOOST_DESCRIBE_STRUCT(ApplicationUsageContext, (), (appId, usedTime, outageStartTime))
BOOST_DESCRIBE_STRUCT(ApplicationControlUserContext, (), (userSid, dayStartTime, applications))
BOOST_DESCRIBE_STRUCT(InternetControlUserContext, (), (userSid, usedTime, dayStartTime, outagePeriodStartTime))
BOOST_DESCRIBE_STRUCT(ComputerControlUserContext, (), (userSid, dayUsageDuration, dayRecorded, outagePeriodStartTime))
BOOST_DESCRIBE_STRUCT(SocialNetworkPlainItem, (), (lastAccessTime, key))
BOOST_DESCRIBE_STRUCT(SocialNetworkUserEntry, (), (lastAccessTime, userId, kind, nickname, fullName, profileUrl,
    ownAccount, creationTime))
BOOST_DESCRIBE_STRUCT(SocialNetworkContactEntry, (), (lastAccessTime, userId, kind, email))
BOOST_DESCRIBE_STRUCT(SocialNetworkMessageChainEntry, (), (lastAccessTime, chainId, subject, kind, participants))
BOOST_DESCRIBE_STRUCT(SocialNetworkUserContext, (), (userSid, plainItems, users, contacts, messageChains))
BOOST_DESCRIBE_STRUCT(TaskContext, (), (socialNetworkContext, applicationControlContext, internetControlContext,
    computerControlContext))
// clang-format on

}  // namespace wd::parental_control

namespace host {
namespace {

namespace json = boost::json;
using qor::datetime::DateTime;

// Descriptions belong to the plain type, so const is taken off to look them up. The record itself
// keeps it, and a const record gives its visitor const members.
template <class Record, class Visitor>
void ForEachMember(Record& record, Visitor visitor) {
    using Members = boost::describe::describe_members<std::remove_const_t<Record>, boost::describe::mod_public>;
    boost::mp11::mp_for_each<Members>([&](auto member) { visitor(member.name, record.*member.pointer); });
}

// The branches are tried in order: strings have to come before the range branch, which could take
// them for arrays of characters. A type that fits no other branch is taken for a described record,
// and without a description it doesn't compile.
template <class T>
json::value ToJson(const T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
        return value;
    } else if constexpr (std::same_as<T, qor::String>) {
        return json::string(value.view());
    } else if constexpr (std::same_as<T, qor::WString>) {
        return ToJson(qor::text::WideToNarrow(value));
    } else if constexpr (std::same_as<T, DateTime>) {
        return value.Ticks();
    } else if constexpr (requires { value.has_value(); }) {
        // An empty optional becomes null and so keeps its key in the object; FromJson raises on a
        // missing key.
        return value ? ToJson(*value) : nullptr;
    } else if constexpr (std::ranges::range<T>) {
        json::array elements;
        for (const auto& element : value) elements.push_back(ToJson(element));
        return elements;
    } else {
        json::object members;
        ForEachMember(value, [&](const char* name, const auto& member) { members[name] = ToJson(member); });
        return members;
    }
}

template <class T>
void FromJson(const json::value& text, T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
        value = text.to_number<T>();
    } else if constexpr (std::same_as<T, qor::WString>) {
        value = qor::text::NarrowToWide(text.as_string());
    } else if constexpr (std::same_as<T, DateTime>) {
        value = DateTime(text.to_number<uint64_t>());
    } else if constexpr (requires { value.has_value(); }) {
        // Null stands for an absent value and leaves the target as it was.
        if (text.is_null()) return;
        auto present = *value;
        FromJson(text, present);
        value = std::move(present);
    } else if constexpr (std::ranges::range<T>) {
        // A container that can be resized takes the length of the array, so three elements give a
        // size of 3. One of fixed size keeps its own length: at raises if the text holds fewer
        // elements, and further ones are ignored.
        if constexpr (requires { value.resize(0); }) value.resize(text.as_array().size());
        for (size_t i = 0; i < value.size(); ++i) FromJson(text.at(i), value[i]);
    } else {
        // A missing key raises, while keys that no member has are ignored.
        ForEachMember(value, [&](const char* name, auto& member) { FromJson(text.at(name), member); });
    }
}

}  // namespace

std::string SettingsToJson(const wd::parental_control::TaskSettings& settings) {
    return json::serialize(ToJson(settings));
}

std::map<std::string, std::string> ContextToJson(const wd::parental_control::TaskContext& context) {
    std::map<std::string, std::string> parts;
    // The member's name is the key, so one part comes out under "internetControlContext", and
    // Records stores it under that name.
    ForEachMember(context, [&](const char* name, const auto& part) { parts[name] = json::serialize(ToJson(part)); });
    return parts;
}

wd::parental_control::TaskContext ContextFromJson(const std::map<std::string, std::string>& parts) {
    wd::parental_control::TaskContext context;
    ForEachMember(context, [&](const char* name, auto& part) {
        // Each part must be there, or at raises. The option lets strings through that aren't valid
        // UTF-8, which the parser refuses by default.
        FromJson(json::parse(parts.at(name), {}, {.allow_invalid_utf8 = true}), part);
    });
    return context;
}

}  // namespace host
