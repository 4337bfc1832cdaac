// The layout of the records is a contract with the 32-bit product.

#include <cstddef>

#include "api/varnel/application_records.h"
#include "api/varnel/task_records.h"

#if UINTPTR_MAX == UINT32_MAX
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

#define LAYOUT(Type, ...) static_assert([]<class R = Type>() { return __VA_ARGS__; }())
#define SIZE(bytes) (sizeof(R) == (bytes))
#define AT(offset, field) (offsetof(R, field) == (offset))

namespace varnel {

LAYOUT(VarnelString, SIZE(12));
LAYOUT(cVector<uint32_t>, SIZE(12));
LAYOUT(RecordDescriptor, AT(16, fieldHandler));
LAYOUT(cSerializable, SIZE(8) && AT(4, header));
LAYOUT(cVnOutagePeriods, SIZE(16) && AT(8, regularityInSeconds) && AT(12, durationInSeconds));
LAYOUT(cVnTimeOfDayRange, SIZE(20) && AT(8, kind) && AT(12, start) && AT(16, end));
LAYOUT(cVnDayTimeRestriction, SIZE(52) && AT(8, useDayLimit) && AT(12, dayLimitInSeconds) && AT(16, usePeriods) &&
                                  AT(20, periods) && AT(32, useOutage) && AT(36, outage));
LAYOUT(cVnWeekScheduleRestriction, SIZE(372) && AT(8, days));
LAYOUT(cVnApplicationSettings, SIZE(416) && AT(8, applicationId) && AT(16, applicationHash) && AT(32, isInBlackList) &&
                                   AT(36, schedule) && AT(408, askToBlock));
LAYOUT(cVnCategorySettings, SIZE(28) && AT(8, categoryId) && AT(24, isEnabled));
LAYOUT(cVnApplicationControlUserSettings,
       SIZE(60) && AT(8, isEnabled) && AT(12, applications) && AT(24, categories) && AT(36, enableAgeRequirements) &&
           AT(40, ageRequirements) && AT(44, enableBlockedContentCategories) && AT(48, blockedContentCategories));
LAYOUT(cVnComputerControlUserSettings, SIZE(400) && AT(8, isEnabled) && AT(12, schedule) && AT(384, askToBlock) &&
                                           AT(388, secondFlag) && AT(392, timeStamp));
LAYOUT(cVnFileDownloadFormatSettings, SIZE(16) && AT(8, isEnabled) && AT(12, format));
LAYOUT(cVnFileDownloadControlUserSettings, SIZE(24) && AT(8, isEnabled) && AT(12, formats));
LAYOUT(cVnInternetControlUserSettings, SIZE(384) && AT(8, isEnabled) && AT(12, schedule));
LAYOUT(cVnKeywordSettings, SIZE(24) && AT(8, isEnabled) && AT(12, keyWord));
LAYOUT(cVnKeywordControlUserSettings, SIZE(24) && AT(8, isEnabled) && AT(12, keywords));
LAYOUT(cVnPersonalInfo, SIZE(32) && AT(8, text) && AT(20, alias));
LAYOUT(cVnPersonalInfoControlUserSettings, SIZE(24) && AT(8, isEnabled) && AT(12, items));
LAYOUT(cVnSafeSearchUserSettings, SIZE(16) && AT(8, isEnabled) && AT(12, searchActivityEnabled));
LAYOUT(cVnContactId, SIZE(24) && AT(8, kind) && AT(12, identifier));
LAYOUT(cVnSocialNetworkControlUserSettings, SIZE(48) && AT(8, isEnabled) && AT(12, blackListOfUsers) &&
                                                AT(24, contactsCheckingMode) && AT(28, whiteListOfUsers) &&
                                                AT(40, forbidKeywords) && AT(44, forbidPersonalInfo));
LAYOUT(cVnUrlRule, SIZE(32) && AT(8, isEnabled) && AT(12, isBlackList) && AT(16, urlMask) && AT(28, needExpandMask));
LAYOUT(cVnWebSiteControlUserSettings, SIZE(56) && AT(8, isEnabled) && AT(12, allowWhiteListOnly) && AT(16, urlRules) &&
                                          AT(28, denyCategories) && AT(40, strictProhibitedCategories) &&
                                          AT(52, webActivityEnabled));
LAYOUT(cVnParentalControlTaskUserSettings,
       SIZE(1060) && AT(8, isEnabled) && AT(12, userId) && AT(24, applicationControl) && AT(84, personalInfoControl) &&
           AT(108, keywordControl) && AT(132, socialNetworkControl) && AT(180, computerControl) &&
           AT(580, webSiteControl) && AT(636, internetControl) && AT(1020, safeSearch) &&
           AT(1036, fileDownloadControl));
LAYOUT(cVnParentalControlTaskSettings,
       AT(48, isEnabled) && AT(60, socialNetworkDictionaryLimits) && AT(84, ratingSystem) &&
           AT(88, applicationUsagePeriods) && AT(104, furtherPeriods) && AT(120, isTemporaryWhiteListEnabled) &&
           AT(124, useVerdictCache) && AT(128, users) && AT(140, additionalUserSettings));
LAYOUT(cFileHashMD5, SIZE(24) && AT(8, hash));
LAYOUT(cDayTimeRange2, SIZE(20) && AT(8, type) && AT(12, from) && AT(16, to));
LAYOUT(cDayTimeSpace, SIZE(44) && AT(8, usePeriods) && AT(12, periods) && AT(24, useDayLimit) &&
                          AT(28, dayLimitInSeconds) && AT(32, useOutage) && AT(36, outageRegularityInSeconds) &&
                          AT(40, outageDurationInSeconds));
LAYOUT(cWeekTimeSpace2, SIZE(316) && AT(8, days));
LAYOUT(cAppControlAppCategoryId, SIZE(24) && AT(8, id));
LAYOUT(cAppControlAppCategorySettings, SIZE(36) && AT(8, category) && AT(32, blocked));
LAYOUT(cAppControlAppSettings, SIZE(392) && AT(8, applicationId) && AT(16, applicationHash) && AT(40, text) &&
                                   AT(52, timeStamp) && AT(60, leadingFlag) && AT(64, schedule) &&
                                   AT(380, trailingFlag) && AT(384, lastFlag));
LAYOUT(UserApplicationControlSettingsRecord,
       AT(0x84, userFlag) && AT(0x88, applications) && AT(0x94, categories) && AT(0xa0, enableAgeRequirements) &&
           AT(0xa4, ageRequirements) && AT(0xa8, enableBlockedContentCategories) && AT(0xac, blockedContentCategories));
LAYOUT(UserEntryRecord, AT(0x08, name) && AT(0x14, settings));
LAYOUT(ApplicationControlSettingsRecord, AT(0x30, users) && AT(0x78, ratingSystem));
LAYOUT(ParentalControlSettingsRecord, AT(0x30, saved) && AT(0x3c, applicationControl));

}  // namespace varnel

#endif
