#pragma once

#include <array>

#include "api/key_word_info.h"
#include "api/users.h"
#include "qor/rtl/guid.h"
#include "qor/system/datetime/datetime.h"

// The parent's settings, in the form from which the task derives those of each control.

namespace wd::parental_control {

struct DayTimeRange {
    static constexpr uint32_t Allowed = 1;
    static constexpr uint32_t Forbidden = 2;

    uint32_t type = 0;  ///< Any other than `Forbidden` allows.
    uint32_t from = 0;  ///< Seconds since local midnight.
    uint32_t to = 0;

    bool operator==(const DayTimeRange&) const = default;
};

/// An outage is a compulsory break.
struct TaskDayRestriction {
    bool useDayLimit = false;
    uint32_t dayLimitInSeconds = 0;
    bool usePeriods = false;
    qor::Vector<DayTimeRange> periods;
    bool useOutage = false;
    uint32_t outageRegularityInSeconds = 0;
    uint32_t outageDurationInSeconds = 0;

    bool operator==(const TaskDayRestriction&) const = default;
};

/// Monday first.
using TaskWeekRestriction = std::array<TaskDayRestriction, 7>;

struct TaskApplicationSettings {
    uint64_t applicationId = 0;
    qor::Hash16 applicationHash = {};
    bool isInBlackList = false;
    TaskWeekRestriction schedule;
    bool askToBlock = false;

    bool operator==(const TaskApplicationSettings&) const = default;
};

struct TaskCategorySettings {
    fc::GUID categoryId;
    bool isEnabled = false;  ///< The category is blocked.

    bool operator==(const TaskCategorySettings&) const = default;
};

struct TaskKeywordSettings {
    bool isEnabled = false;
    qor::WString keyWord;

    bool operator==(const TaskKeywordSettings&) const = default;
};

struct TaskContactId {
    uint32_t kind = 0;       ///< The network; 0 is any.
    qor::String identifier;  ///< UTF-8.

    bool operator==(const TaskContactId&) const = default;
};

struct TaskComputerControlSettings {
    bool isEnabled = false;
    TaskWeekRestriction schedule;
    bool askToBlock = false;
    bool secondFlag = false;               ///< Only carried.
    qor::datetime::DateTime timeStamp{0};  ///< Only carried.

    bool operator==(const TaskComputerControlSettings&) const = default;
};

struct TaskUrlRule {
    bool isEnabled = false;
    bool isBlackList = false;
    qor::WString urlMask;
    bool needExpandMask = false;

    bool operator==(const TaskUrlRule&) const = default;
};

struct TaskFileDownloadFormat {
    bool isEnabled = false;
    uint8_t format = 0;

    bool operator==(const TaskFileDownloadFormat&) const = default;
};

/// A control takes a user only when `isEnabled` and its own switch are both set.
struct TaskUserSettings {
    bool isEnabled = true;

    bool applicationControlEnabled = false;
    qor::Vector<TaskApplicationSettings> applications;
    qor::Vector<TaskCategorySettings> applicationCategories;
    bool enableAgeRequirements = false;
    uint8_t ageRequirements = 0;
    bool enableBlockedContentCategories = false;
    qor::Vector<uint32_t> blockedContentCategories;

    bool personalInfoControlEnabled = false;
    qor::Vector<services::key_word_control::KeyWordInfo> personalInfo;

    bool keywordControlEnabled = false;
    qor::Vector<TaskKeywordSettings> keywords;

    bool socialNetworkControlEnabled = false;
    qor::Vector<TaskContactId> blackListOfUsers;
    bool contactsCheckingMode = false;  ///< Only contacts on the white list are allowed.
    qor::Vector<TaskContactId> whiteListOfUsers;
    bool forbidKeywords = false;
    bool forbidPersonalInfo = false;

    TaskComputerControlSettings computerControl;

    bool webSiteControlEnabled = false;
    bool allowWhiteListOnly = false;
    qor::Vector<TaskUrlRule> urlRules;
    qor::Vector<uint32_t> denyCategories;
    qor::Vector<uint32_t> strictProhibitedCategories;
    bool webActivityEnabled = false;

    bool internetControlEnabled = false;
    TaskWeekRestriction internetSchedule;

    bool safeSearchEnabled = false;
    bool searchActivityEnabled = false;

    bool fileDownloadControlEnabled = false;
    qor::Vector<TaskFileDownloadFormat> fileDownloadFormats;

    bool operator==(const TaskUserSettings&) const = default;
};

struct TaskUserSettingsEntry {
    PrincipalId principalId;
    TaskUserSettings settings;

    bool operator==(const TaskUserSettingsEntry&) const = default;
};

struct TaskSettings {
    static constexpr uint32_t serTypeId = 0x38374b87;

    bool isEnabled = false;  ///< Decides only whether encrypted connections are decoded.

    /// The most users, e-mail addresses, sent reports and message chains that are remembered.
    std::array<uint32_t, 4> socialNetworkDictionaryLimits = {1000, 100, 100, 100};
    uint32_t ratingSystem = 1;  ///< 1 is ESRB, 2 is PEGI.

    /// The seconds before an application's end at which the warning and the final warning come.
    std::array<uint32_t, 2> applicationUsagePeriods = {600, 120};
    std::array<uint32_t, 2> furtherPeriods = {600, 120};  ///< Only carried.
    bool isTemporaryWhiteListEnabled = false;
    bool useVerdictCache = true;
    qor::Vector<TaskUserSettingsEntry> users;
    std::array<TaskUserSettings, 4> additionalUserSettings;  ///< Only carried.

    bool operator==(const TaskSettings&) const = default;
};

}  // namespace wd::parental_control
