#pragma once

#include "api/time_restriction.h"
#include "api/users.h"
#include "qor/rtl/guid.h"
#include "qor/types/optional.h"

// Settings and saved usage of application control. All times are in host form.

namespace wd::services::application_usage_control {

using CategoryIds = qor::Vector<fc::GUID>;

/// Two of these name the same application when their hashes or their ids are equal.
struct ApplicationInfo {
    uint32_t processId = 0;  ///< 0 in settings.
    qor::Hash16 applicationHash = {};
    uint64_t applicationId = 0;
    qor::Optional<fc::GUID> applicationCategoryId;  ///< Under which the rating databases know it.
    CategoryIds parentsCategoryIds;
};

struct BlackApplicationSettings {
    ApplicationInfo applicationInfo;
    bool askToBlock = false;
};

struct ControlledApplicationSettings {
    ApplicationInfo applicationInfo;
    TimeRestriction weekSchedule;
    uint32_t beforeCloseApplicationEventPeriodInSeconds = 600;  ///< The remaining time at which the warning comes.
    uint32_t closeApplicationPeriodInSeconds = 120;             ///< That at which the final warning comes.
    bool recordApplicationUsage = false;                        ///< Report the start and the end of its sessions.
    bool askToBlock = false;                                    ///< Ask the product, in place of warning and blocking.
};

/// Of one user.
struct ApplicationUsageControlSettings {
    qor::Vector<BlackApplicationSettings> blackApplicationsList;
    qor::Vector<ControlledApplicationSettings> controlledApplicationsList;
    bool enableAgeRequirements = false;
    uint8_t ageRequirements = 0;  ///< The highest rating allowed.
    bool enableBlockedContentCategories = false;
    qor::Vector<uint32_t> blockedContentCategories;
    CategoryIds blockedAppCategories;
};

struct ApplicationUsageSavedContext {
    qor::Hash16 applicationHash = {};
    uint32_t dayUsedTimeInSeconds = 0;
    qor::datetime::DateTime outageStartTime;  ///< Not set when no break has been taken.

    /// While the application is forbidden, when the grace that it was given runs out; else not set. It is kept only
    /// as long as the task runs, so that a lock and an unlock give no second grace.
    qor::datetime::DateTime graceEndTime;

    bool operator==(const ApplicationUsageSavedContext&) const = default;
};

/// One user's usage of one day.
struct ApplicationUsageControlContext {
    qor::datetime::DateTime currentDayStartTime{0};  ///< 0 is none.
    qor::Vector<ApplicationUsageSavedContext> controlledApplicationContexts;

    /// Control should have begun before, and could not; this is kept only as long as the task runs. What runs when it
    /// begins may have started meanwhile, and is judged as a start: without the notice of one found running.
    bool beginsLate = false;
};

struct UserContext {
    UserId userId;
    qor::datetime::DateTime currentDayStartTime{0};
    qor::Vector<ApplicationUsageSavedContext> controlledApplicationContexts;
    bool beginsLate = false;  ///< As in `ApplicationUsageControlContext`.
};

using UserContexts = qor::Vector<UserContext>;

enum class ApplicationRestriction : uint32_t {
    None = 0,
    Unrestricted = 1,
    Blacklisted = 2,
    Reserved = 3,
    DailyLimit = 4,
    ScheduleLimit = 5,
    GracePeriod = 6,
    SessionInterrupted = 7,  ///< Control ended while the application ran.
    BreakTime = 8,
    AgeLimit = 9,
    ContentCategoryBlocked = 10,
    ApplicationCategoryBlocked = 11,
};

}  // namespace wd::services::application_usage_control
