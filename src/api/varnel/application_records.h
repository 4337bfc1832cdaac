#pragma once

#include "api/varnel/serializable.h"
#include "api/varnel/string.h"
#include "api/varnel/vector.h"
#include "qor/rtl/guid.h"

// The older generation of records, in which the product stores each user's application restrictions.

#pragma pack(push, 4)

namespace varnel {

struct cFileHashMD5 final : Record<cFileHashMD5, 0xbf8b8900> {
    qor::Hash16 hash = {};
};

struct cDayTimeRange2 final : Record<cDayTimeRange2, 0x0fad5d00> {
    static constexpr uint32_t Allowed = 1;
    static constexpr uint32_t Midnight = 86400;

    uint32_t type = Allowed;
    uint32_t from = 0;
    uint32_t to = 0;
};

struct cDayTimeSpace final : Record<cDayTimeSpace, 0x0fad5e00> {
    /// With one period, the whole day. Raises when there is no memory for it.
    cDayTimeSpace();

    Bool usePeriods;
    cVector<cDayTimeRange2> periods;
    Bool useDayLimit;
    uint32_t dayLimitInSeconds = 0;
    Bool useOutage;
    uint32_t outageRegularityInSeconds = 0;
    uint32_t outageDurationInSeconds = 0;
};

struct cWeekTimeSpace2 final : Record<cWeekTimeSpace2, 0x0fad5f00> {
    std::array<cDayTimeSpace, 7> days;
};

struct cAppControlAppCategoryId final : Record<cAppControlAppCategoryId, 0x0fad3400> {
    fc::GUID id;
};

struct cAppControlAppCategorySettings final : Record<cAppControlAppCategorySettings, 0x0fad3300> {
    cAppControlAppCategoryId category;
    Bool blocked;
};

struct cAppControlAppSettings final : Record<cAppControlAppSettings, 0x0fadaf00> {
    static constexpr uint64_t LastSecondOf1969 = 0x563aff9ba7211f00;

    Uint64 applicationId;
    cFileHashMD5 applicationHash;
    VarnelString text;                        ///< Only carried.
    DateTime timeStamp = {LastSecondOf1969};  ///< Only carried.
    Bool leadingFlag;
    cWeekTimeSpace2 schedule;
    Bool trailingFlag;
    Bool lastFlag;  ///< Only carried.
    Opaque<4> padding = {};
};

// The module's view of the host's own records, which only the host constructs and which own what they point to.

struct UserApplicationControlSettingsRecord : cSerializable {
    static constexpr SerId serId = 0x0fadab00;

    Opaque<0x7c> hostFields = {};
    Bool userFlag;
    cVector<cAppControlAppSettings> applications;
    cVector<cAppControlAppCategorySettings> categories;
    Bool enableAgeRequirements;
    uint32_t ageRequirements = 0;
    Bool enableBlockedContentCategories;
    cVector<uint32_t> blockedContentCategories;
};

struct UserEntryRecord : cSerializable {
    static constexpr SerId serId = 0x400;

    VarnelString name;
    cSerializable* settings = nullptr;  ///< Of any kind, or null.
};

struct ApplicationControlSettingsRecord : cSerializable {
    Opaque<0x28> hostFields1 = {};
    cVector<cSerializable*> users;  ///< Of any kind, or null.
    Opaque<0x3c> hostFields2 = {};
    uint32_t ratingSystem = 0;
};

struct ParentalControlSettingsRecord : cSerializable {
    static constexpr SerId serId = 0x160a00;

    Opaque<0x28> hostFields1 = {};
    Bool saved;
    Opaque<8> hostFields2 = {};
    ApplicationControlSettingsRecord* applicationControl = nullptr;
};

}  // namespace varnel

#pragma pack(pop)
