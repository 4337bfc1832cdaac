#pragma once

#include "api/varnel/serializable.h"
#include "api/varnel/string.h"
#include "api/varnel/vector.h"
#include "qor/rtl/guid.h"

// The parent's settings as the product keeps them. api/task/settings.h says what the fields mean.

#pragma pack(push, 4)

namespace varnel {

struct cVnOutagePeriods final : Record<cVnOutagePeriods, 0xf40e4de7> {
    uint32_t regularityInSeconds = 0;
    uint32_t durationInSeconds = 0;
};

struct cVnTimeOfDayRange final : Record<cVnTimeOfDayRange, 0x34d1913f> {
    uint32_t kind = 0;
    uint32_t start = 0;
    uint32_t end = 0;
};

struct cVnDayTimeRestriction final : Record<cVnDayTimeRestriction, 0xb4cb9de1> {
    Bool useDayLimit;
    uint32_t dayLimitInSeconds = 0;
    Bool usePeriods;
    cVector<cVnTimeOfDayRange> periods;
    Bool useOutage;
    cVnOutagePeriods outage;
};

struct cVnWeekScheduleRestriction final : Record<cVnWeekScheduleRestriction, 0xa58d0ffd> {
    std::array<cVnDayTimeRestriction, 7> days;
};

struct cVnApplicationSettings final : Record<cVnApplicationSettings, 0xb31356dd> {
    Uint64 applicationId;
    qor::Hash16 applicationHash = {};
    Bool isInBlackList;
    cVnWeekScheduleRestriction schedule;
    Bool askToBlock;
    Opaque<4> padding = {};
};

struct cVnCategorySettings final : Record<cVnCategorySettings, 0xa56f4777> {
    fc::GUID categoryId;
    Bool isEnabled;
};

struct cVnApplicationControlUserSettings final : Record<cVnApplicationControlUserSettings, 0x795950f1> {
    Bool isEnabled;
    cVector<cVnApplicationSettings> applications;
    cVector<cVnCategorySettings> categories;
    Bool enableAgeRequirements;
    uint32_t ageRequirements = 0;
    Bool enableBlockedContentCategories;
    cVector<uint32_t> blockedContentCategories;
};

struct cVnComputerControlUserSettings final : Record<cVnComputerControlUserSettings, 0x40ff428e> {
    cVnComputerControlUserSettings();

    Bool isEnabled;
    cVnWeekScheduleRestriction schedule;
    Bool askToBlock;
    Bool secondFlag;
    DateTime timeStamp;
};

struct cVnFileDownloadFormatSettings final : Record<cVnFileDownloadFormatSettings, 0x41d29511> {
    Bool isEnabled;
    uint32_t format = 0;
};

struct cVnFileDownloadControlUserSettings final : Record<cVnFileDownloadControlUserSettings, 0xcf4e014f> {
    Bool isEnabled;
    cVector<cVnFileDownloadFormatSettings> formats;
};

struct cVnInternetControlUserSettings final : Record<cVnInternetControlUserSettings, 0x4de41a87> {
    Bool isEnabled;
    cVnWeekScheduleRestriction schedule;
};

struct cVnKeywordSettings final : Record<cVnKeywordSettings, 0x5cd0459a> {
    Bool isEnabled;
    VarnelString keyWord;
};

struct cVnKeywordControlUserSettings final : Record<cVnKeywordControlUserSettings, 0x91096e36> {
    Bool isEnabled;
    cVector<cVnKeywordSettings> keywords;
};

struct cVnPersonalInfo final : Record<cVnPersonalInfo, 0xf8a279a7> {
    VarnelString text;
    VarnelString alias;
};

struct cVnPersonalInfoControlUserSettings final : Record<cVnPersonalInfoControlUserSettings, 0x026f4456> {
    Bool isEnabled;
    cVector<cVnPersonalInfo> items;
};

struct cVnSafeSearchUserSettings final : Record<cVnSafeSearchUserSettings, 0x718ba6a4> {
    Bool isEnabled;
    Bool searchActivityEnabled;
};

struct cVnContactId final : Record<cVnContactId, 0x8f038047> {
    uint32_t kind = 0;
    VarnelString identifier;
};

struct cVnSocialNetworkControlUserSettings final : Record<cVnSocialNetworkControlUserSettings, 0x83fb9cce> {
    Bool isEnabled;
    cVector<cVnContactId> blackListOfUsers;
    Bool contactsCheckingMode;
    cVector<cVnContactId> whiteListOfUsers;
    Bool forbidKeywords;
    Bool forbidPersonalInfo;
};

struct cVnUrlRule final : Record<cVnUrlRule, 0x035d8533> {
    Bool isEnabled;
    Bool isBlackList;
    VarnelString urlMask;
    Bool needExpandMask;
};

struct cVnWebSiteControlUserSettings final : Record<cVnWebSiteControlUserSettings, 0x8019127b> {
    Bool isEnabled;
    Bool allowWhiteListOnly;
    cVector<cVnUrlRule> urlRules;
    cVector<uint32_t> denyCategories;
    cVector<uint32_t> strictProhibitedCategories;
    Bool webActivityEnabled;
};

struct cVnParentalControlTaskUserSettings final : Record<cVnParentalControlTaskUserSettings, 0xbe48d8f1> {
    Bool isEnabled;
    VarnelString userId;  ///< The SID as text.
    cVnApplicationControlUserSettings applicationControl;
    cVnPersonalInfoControlUserSettings personalInfoControl;
    cVnKeywordControlUserSettings keywordControl;
    cVnSocialNetworkControlUserSettings socialNetworkControl;
    cVnComputerControlUserSettings computerControl;
    cVnWebSiteControlUserSettings webSiteControl;
    cVnInternetControlUserSettings internetControl;
    cVnSafeSearchUserSettings safeSearch;
    cVnFileDownloadControlUserSettings fileDownloadControl;
};

/// The module's view of a record of the host's, which only the host constructs.
struct cVnParentalControlTaskSettings {
    Opaque<48> hostHeader = {};
    Bool isEnabled;
    Opaque<8> hostFields1 = {};
    std::array<uint32_t, 4> socialNetworkDictionaryLimits = {};
    Opaque<8> hostFields2 = {};
    uint32_t ratingSystem = 0;
    std::array<uint32_t, 2> applicationUsagePeriods = {};
    Opaque<8> hostFields3 = {};
    std::array<uint32_t, 2> furtherPeriods = {};
    Opaque<8> hostFields4 = {};
    Bool isTemporaryWhiteListEnabled;
    Bool useVerdictCache;
    cVector<cVnParentalControlTaskUserSettings> users;
    std::array<cVnParentalControlTaskUserSettings, 4> additionalUserSettings;
};

}  // namespace varnel

#pragma pack(pop)
