#include "facade_desktop/application_usage_control/user_services.h"

#include "facade_desktop/application_usage_control/adapters.h"
#include "facade_desktop/application_usage_control/process_controller.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "qor/rtl/scope_exit.h"

namespace wd::application_usage_control {
namespace {

using ServiceManager = service::IApplicationUsageControlManager;

service::ApplicationUsageControlSettings ConvertUserSettings(const UserApplicationUsageSettings& user,
                                                             const ApplicationUsageSettings& settings) {
    service::ApplicationUsageControlSettings converted{
        .blackApplicationsList = user.blackApplications,
        .enableAgeRequirements = user.enableAgeRequirements,
        .ageRequirements = user.ageRequirements,
        .enableBlockedContentCategories = user.enableBlockedContentCategories,
        .blockedContentCategories = user.blockedContentCategories,
        .blockedAppCategories = user.blockedAppCategories};
    converted.controlledApplicationsList.reserve(user.controlledApplications.size());
    for (const ControlledApplicationEntry& entry : user.controlledApplications) {
        converted.controlledApplicationsList.push_back({entry.applicationInfo,
                                                        {entry.weekSchedule, entry.weekLimits},
                                                        settings.beforeCloseApplicationEventPeriodInSeconds,
                                                        settings.closeApplicationPeriodInSeconds,
                                                        entry.recordApplicationUsage,
                                                        entry.askToBlock});
    }
    return converted;
}

service::ApplicationUsageControlContext SaveContext(const UserServices::Service& service) {
    return qor::Fetch(*qor::query_interface_cast<ServiceManager>(service), &ServiceManager::SaveContext);
}

}  // namespace

UserServices::UserServices(qor::IServiceLocator* locator, const ApplicationUsageControlDependencies& dependencies,
                           qor::objptr_t<app_ctrl::IProcessMonitor> processMonitor,
                           const service::UserContexts& context)
    : ObjectRootEx(locator),
      dependencies_(dependencies),
      processController_(qor::CreateSimpleObject<services::ProcessController>(locator, std::move(processMonitor))),
      serviceFactory_(qor::GetInterface<service::IApplicationUsageControlFactory>(locator)) {
    for (const service::UserContext& user : context) {
        users_.try_emplace(user.userId,
                           Kept({user.currentDayStartTime, user.controlledApplicationContexts, user.beginsLate}));
    }
}

void UserServices::SetSettings(const ApplicationUsageSettings& settings) {
    const qor::sync::LockGuard guard(lock_);
    for (const UserApplicationUsageSettings& entry : settings.users) {
        const auto converted = ConvertUserSettings(entry, settings);
        User& user = users_[entry.userId];
        if (user.service) {
            qor::CheckResult(qor::query_interface_cast<ServiceManager>(user.service)->SetSettings(converted));
        } else {
            qor::ScopeExit late([&] { user.keptContext.beginsLate = true; });
            service::ApplicationUsageControlContext context = KeptContext(user);
            context.beginsLate |= entry.beginsLate;
            user = {CreateServiceForUser(entry.userId, converted, context), {}, {}, context.beginsLate};
            late.Dismiss();
        }
    }
    for (auto& [userId, user] : users_) {
        const bool isListed = std::ranges::count(settings.users, userId, &UserApplicationUsageSettings::userId) != 0;
        if (user.service && !isListed) user = Kept(SaveContext(user.service));
    }
}

UserServices::User UserServices::Kept(service::ApplicationUsageControlContext context) const {
    User user{nullptr, std::move(context), {}};
    user.keptTimes.Keep(helpers::KeptHostTimes::ReadNow(*dependencies_.dateTimeProvider, *dependencies_.timeService));
    return user;
}

service::ApplicationUsageControlContext UserServices::KeptContext(const User& user) const {
    return helpers::ReadUnder(
        user.keptTimes, user.keptContext,
        helpers::KeptHostTimes::ReadNow(*dependencies_.dateTimeProvider, *dependencies_.timeService));
}

UserServices::Service UserServices::CreateServiceForUser(const UserId& userId,
                                                         const service::ApplicationUsageControlSettings& settings,
                                                         const service::ApplicationUsageControlContext& context) const {
    const service::ServiceDependencies dependencies{
        .eventsSink = qor::CreateSimpleObject<service::EventsSinkAdapter>(Locator(), dependencies_.eventsSink, userId),
        .dateTimeProvider = dependencies_.dateTimeProvider,
        .timeService = dependencies_.timeService,
        .processController = processController_,
        .contentCategorizer = dependencies_.contentCategorizer,
        .blockRequestResolver =
            qor::CreateSimpleObject<BlockRequestResolverAdapter>(dependencies_.blockRequestResolver, userId),
        .eventsSenderStateChecker = dependencies_.eventsSenderStateChecker,
        .additionalTimeUsedGetter = std::make_shared<service::AppAdditionalTimeUsedGetterForUser>(
            Tracer(), dependencies_.additionalTimeUsedGetter, helpers::StringToPrincipalId(userId))};
    return qor::Fetch(*serviceFactory_, &service::IApplicationUsageControlFactory::CreateApplicationUsageControl,
                      dependencies, settings, context);
}

UserServices::Service UserServices::FindServiceForUser(const UserId& userId) const {
    const qor::sync::LockGuard guard(lock_);
    const auto found = users_.find(userId);
    return found != users_.end() ? found->second.service : nullptr;
}

void UserServices::CheckActivity() const {
    const qor::sync::LockGuard guard(lock_);
    for (const auto& [userId, user] : users_) {
        const qor::ResultCode answer = user.service ? user.service->CheckActivity() : qor::result::Ok;
        if (qor::Failed(answer)) {
            QOR_TRACE(Tracer(), qor::TraceLevel::Warning) << "CheckActivity failed: " << answer;
        }
    }
}

std::shared_ptr<const std::vector<UserId>> UserServices::LateUsers() const {
    const qor::sync::LockGuard guard(lock_);
    std::vector<UserId> late;
    for (const auto& [userId, user] : users_) {
        if (user.service && user.isLate) late.push_back(userId);
    }
    return late.empty() ? nullptr : std::make_shared<const std::vector<UserId>>(std::move(late));
}

void UserServices::EndLateness(const std::vector<UserId>& users) {
    const qor::sync::LockGuard guard(lock_);
    for (const UserId& userId : users) {
        if (const auto found = users_.find(userId); found != users_.end()) found->second.isLate = false;
    }
}

service::UserContexts UserServices::GetContext() const {
    const qor::sync::LockGuard guard(lock_);
    service::UserContexts contexts;
    contexts.reserve(users_.size());
    for (const auto& [userId, user] : users_) {
        auto context = user.service ? SaveContext(user.service) : KeptContext(user);
        contexts.push_back({userId, context.currentDayStartTime, std::move(context.controlledApplicationContexts),
                            context.beginsLate});
    }
    return contexts;
}

}  // namespace wd::application_usage_control
