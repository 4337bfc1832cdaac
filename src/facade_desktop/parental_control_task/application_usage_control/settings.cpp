#include "facade_desktop/parental_control_task/application_usage_control/application_usage_control.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "services/schedule/conversion.h"

namespace wd::parental_control::application_usage_control {
namespace {

void AddApplication(const TaskApplicationSettings& application, facade::UserApplicationUsageSettings& user) {
    const facade::service::ApplicationInfo info{.applicationHash = application.applicationHash,
                                                .applicationId = application.applicationId};
    if (application.isInBlackList) {
        user.blackApplications.push_back({info, application.askToBlock});
        return;
    }
    auto restriction = services::ConvertWeekRestriction(application.schedule);
    user.controlledApplications.push_back({.applicationInfo = info,
                                           .weekSchedule = restriction.schedule,
                                           .weekLimits = std::move(restriction.weekLimits),
                                           .recordApplicationUsage = true,
                                           .askToBlock = application.askToBlock});
}

facade::UserApplicationUsageSettings ConvertUser(const PrincipalId& principalId, const TaskUserSettings& settings) {
    facade::UserApplicationUsageSettings user{.userId = helpers::ConvertPrincipalIdToStringSid(principalId),
                                              .enableAgeRequirements = settings.enableAgeRequirements,
                                              .ageRequirements = settings.ageRequirements,
                                              .enableBlockedContentCategories = settings.enableBlockedContentCategories,
                                              .blockedContentCategories = settings.blockedContentCategories};
    for (const TaskCategorySettings& category : settings.applicationCategories) {
        if (category.isEnabled) user.blockedAppCategories.push_back(category.categoryId);
    }
    for (const TaskApplicationSettings& application : settings.applications) AddApplication(application, user);
    return user;
}

}  // namespace

ApplicationUsageSettings ConvertSettings(const TaskSettings& settings) {
    ApplicationUsageSettings converted{settings.applicationUsagePeriods[0], settings.applicationUsagePeriods[1], {}};
    for (const auto& [principalId, user] : settings.users) {
        if (user.isEnabled && user.applicationControlEnabled) converted.users.push_back(ConvertUser(principalId, user));
    }
    return converted;
}

}  // namespace wd::parental_control::application_usage_control
