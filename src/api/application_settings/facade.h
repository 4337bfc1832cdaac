#pragma once

#include "api/task/settings.h"
#include "qor/interfaces.h"

// How the product's settings window reads and edits each user's application restrictions. Every operation loads the
// product's stored settings afresh, and one that changes them saves them. The edits do not reach the running task.

namespace wd::parental_control {

enum class RatingSystem : uint32_t { NotSet = 0, Esrb = 1, Pegi = 2 };

struct DayRestriction {
    uint32_t dayLimitInSeconds = 0;
    bool useDayLimit = false;
    bool usePeriods = false;
    qor::Vector<DayTimeRange> periodsList;  ///< Of the types 1 to 3.
    bool useOutage = false;
    uint32_t outageRegularityInSeconds = 0;
    uint32_t outageDurationInSeconds = 0;

    bool operator==(const DayRestriction&) const = default;
};

/// The two flags and the order of the days mean something only to the product.
struct ApplicationRestriction {
    bool leadingFlag = false;
    std::array<DayRestriction, 7> days;
    bool trailingFlag = true;

    bool operator==(const ApplicationRestriction&) const = default;
};

struct ContentRestrictions {
    uint32_t ageRequirements = 0;
    bool enableAgeRequirements = false;
    bool enableBlockedContentCategories = false;
    qor::Vector<uint32_t> blockedContentCategories;

    bool operator==(const ContentRestrictions&) const = default;
};

struct ApplicationDescription {
    uint64_t applicationId = 0;
    qor::Vector<fc::GUID> parentsCategoryIds;  ///< Those of the facade's categories that contain the application's.
    qor::WString categoryName;                 ///< Empty when it has none.
    qor::WString path;
    ApplicationRestriction restriction;

    bool operator==(const ApplicationDescription&) const = default;
};

struct ApplicationCategoryEntry {
    fc::GUID id;
    qor::WString name;
    bool blocked = false;

    bool operator==(const ApplicationCategoryEntry&) const = default;
};

enum class TryAddApplicationResult : uint32_t {
    Added = 0,
    AddedWithoutParentCategory = 1,
    NotAdded = 2,        ///< It is the maker's own, or the shell.
    AlreadyPresent = 3,  ///< It is stored, or the enumerator offers it anyway. Nothing was saved.
};

/// Begins before its first application, and sees the settings as they were at its last reset. One caller at a time.
struct IApplicationEnumerator : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x40c27f0e;

    /// `InvalidState` before the first application and after the last.
    virtual qor::ResultCode GetCurrent(ApplicationDescription* description) = 0;

    /// `False` at the end.
    virtual qor::ResultCode MoveNext() = 0;
    virtual qor::ResultCode Reset() = 0;
};

/// One user's settings. `UnknownException` when none are stored for the user, and for what needs the host's
/// applications when the facade had not been constructed. Any thread.
struct IUserApplicationSettings : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x359840a6;

    virtual qor::ResultCode GetApplicationCategories(qor::Vector<ApplicationCategoryEntry>* categories) = 0;

    /// The applications in one of the categories, and those that are stored; each once.
    virtual qor::ResultCode CreateApplicationEnumerator(IApplicationEnumerator** enumerator) = 0;

    /// Adds the application if need be; `Prohibited` for one of the maker's.
    virtual qor::ResultCode SetApplicationRestriction(uint64_t applicationId,
                                                      const ApplicationRestriction* restriction) = 0;
    virtual qor::ResultCode SetCategoryBlocked(fc::GUID categoryId, bool blocked) = 0;

    /// `description` means nothing after `NotAdded`.
    virtual qor::ResultCode TryAddApplication(const char16_t* path, ApplicationDescription* description,
                                              TryAddApplicationResult* outcome) = 0;

    /// `NotFound` when it is not stored.
    virtual qor::ResultCode RemoveApplication(uint64_t applicationId) = 0;
    virtual qor::ResultCode GetContentRestrictions(ContentRestrictions* restrictions) = 0;

    /// `InvalidArgument` for a category that is listed twice.
    virtual qor::ResultCode SetContentRestrictions(const ContentRestrictions* restrictions) = 0;

    // The flag means something only to the product.
    virtual qor::ResultCode SetUserFlag(bool value) = 0;
    virtual qor::ResultCode GetUserFlag(bool* value) = 0;
};

struct IFacadeConstruct : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x696aa79b;

    /// Takes the host's services, for the managers that are made afterwards. `host` need only not be null.
    virtual qor::ResultCode Construct(void* host) = 0;
};

/// Any thread.
struct IApplicationSettings : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xd6253403;

    /// `userId` is the name of the user's entry in the stored settings, compared exactly.
    virtual qor::ResultCode CreateUserApplicationSettings(const qor::String& userId,
                                                          IUserApplicationSettings** settings) = 0;
    virtual qor::ResultCode GetRatingSystem(RatingSystem* system) = 0;
    virtual qor::ResultCode SetRatingSystem(RatingSystem system) = 0;

    /// ESRB in the United States and Canada; PEGI elsewhere, and when the country is not known.
    virtual qor::ResultCode SetRatingSystemByRegion() = 0;
};

}  // namespace wd::parental_control
