#include "host/internet/internet_time.h"

#include "api/task/settings.h"
#include "host/http/pipeline.h"
#include "platform/sid.h"
#include "qor/rtl/scope_exit.h"

namespace host {
namespace {

using namespace wd::internet_usage_control;
using namespace wd::parental_control;
using wd::services::WeekSchedule;

constexpr uint32_t CheckPeriodMs = 3000;

std::string Describe(InternetUsageBlockReason reason) {
    switch (reason) {
        case InternetUsageBlockReason::DayLimitReached: return "day limit";
        case InternetUsageBlockReason::OutsideSchedule: return "schedule";
        case InternetUsageBlockReason::BreakTime: return "break";
        default: return "";
    }
}

/// The schedule goes by full hours, and of two periods that hold an hour the later decides. Forbidden periods that
/// stand alone are taken out of the whole day.
bool IsHourAllowed(const TaskDayRestriction& day, uint32_t hour) {
    constexpr uint32_t SecondsPerHour = 3600;
    bool isAllowed = !day.periods.empty() && day.periods.front().type == DayTimeRange::Forbidden;
    for (const auto& [type, from, to] : day.periods) {
        if (from / SecondsPerHour <= hour && hour < to / SecondsPerHour) isAllowed = type != DayTimeRange::Forbidden;
    }
    return isAllowed || !day.usePeriods;
}

wd::services::TimeRestriction ToRestriction(const TaskWeekRestriction& week) {
    wd::services::TimeRestriction restriction;
    for (int32_t dayOfWeek = 0; dayOfWeek < WeekSchedule::DaysPerWeek; ++dayOfWeek) {
        const TaskDayRestriction& day = week[(dayOfWeek + week.size() - 1) % week.size()];  // Monday first
        restriction.weekLimits.push_back({static_cast<uint32_t>(dayOfWeek),
                                          day.useDayLimit ? day.dayLimitInSeconds : wd::services::DayLimit::WholeDay,
                                          day.outageRegularityInSeconds, day.outageDurationInSeconds, day.useOutage});
        for (uint8_t hour = 0; hour < WeekSchedule::HoursPerDay; ++hour) {
            restriction.schedule.SetTimeActivity({dayOfWeek, hour}, IsHourAllowed(day, hour));
        }
    }
    return restriction;
}

UserSettingsList ControlledUsers(const TaskSettings& settings) {
    UserSettingsList users;
    for (const auto& [principalId, user] : settings.users) {
        if (!user.isEnabled || !user.internetControlEnabled) continue;
        users.push_back({wd::UserId(platform::SidToText(principalId).value()),
                         {.weekSchedule = ToRestriction(user.internetSchedule)}});
    }
    return users;
}

}  // namespace

qor::ResultCode InternetTime::Events::InternetSessionStarted(const wd::UserId* user, const fc::GUID*, const DateTime*) {
    return Tell(*user, "internet time starts");
}

qor::ResultCode InternetTime::Events::BeforeInternetSessionEnded(const wd::UserId* user, const fc::GUID*,
                                                                 const DateTime* time, const Reason* reason) {
    return Tell(*user, "warning: internet time ends at " + FormatTime(*time) + " (" + Describe(*reason) + ")");
}

qor::ResultCode InternetTime::Events::InternetSessionEnded(const wd::UserId* user, const fc::GUID*,
                                                           const DateTime* startTime, const DateTime*, Reason reason) {
    const std::string why = reason == Reason::None ? "" : " (" + Describe(reason) + ")";
    return Tell(*user, "internet time since " + FormatTime(*startTime) + " stops" + why);
}

qor::ResultCode InternetTime::Events::InternetSessionBlocked(const wd::UserId* user, const fc::GUID*, const DateTime*,
                                                             Reason reason) {
    return Tell(*user, "the internet is refused (" + Describe(reason) + ")");
}

qor::ResultCode InternetTime::Events::Tell(const wd::UserId& user, const std::string& event) {
    return Serve([&] { transcript_.Add(users_.NameOf(user), event); });
}

InternetTime::InternetTime(Host& host)
    : events(host),
      pages([](const InternetUsageControlVerdict& verdict) { return "internet " + Describe(verdict.verdictReason); }),
      host_(host) {
    host.Get<Pipeline>();
    host.locator.Provide<IResponseProviderLocator>(pages);
    host.locator.ProvideModuleClass<wd::services::internet_usage_control::IInternetUsageControlFactory>(
        wd::class_id::InternetUsageServiceFactory);
}

void InternetTime::OnSettings(const TaskSettings& settings) {
    const UserSettingsList users = ControlledUsers(settings);
    const std::lock_guard guard(lock_);
    if (running_) {
        qor::CheckResult(running_->manager->SetSettings(&users));
    } else if (!users.empty()) {
        // A control whose checks cannot be scheduled is not kept, so that the next start launches it whole.
        Running launched = Launch(users);
        qor::CheckResult(host_.clock.timer.ScheduleRepeated(&check_, CheckPeriodMs));
        running_ = std::move(launched);
    }
}

InternetTime::Running InternetTime::Launch(const UserSettingsList& settings) {
    Locator& locator = host_.locator;
    const InternetUsageControlDependencies dependencies{&events, &host_.clock, &host_.clock.corrector};
    const auto factory = locator.Create<IInternetUsageControlFactory>(wd::class_id::InternetUsageControlFactory);
    const auto control = qor::Fetch(*factory, &IInternetUsageControlFactory::CreateInternetUsageControl, &settings,
                                    &dependencies, &savedContext_);

    const auto provider = locator.Create<IFilterFactoryProvider>(wd::class_id::InternetUsageFilterFactoryProvider);
    const auto registered = [&](auto getFactory) {
        return wd::pipeline::ScopedFilterRegistrator(&locator,
                                                     {.filterId = wd::class_id::InternetUsageFilterFactoryProvider},
                                                     qor::Fetch(*provider, getFactory, control.get()).get(), {});
    };
    return {control, qor::query_interface_cast<IInternetUsageControlManager>(control),
            registered(&IFilterFactoryProvider::GetRequestFilterFactory),
            registered(&IFilterFactoryProvider::GetResponseFilterFactory)};
}

void InternetTime::Check::Run() {
    const std::lock_guard guard(owner.lock_);
    if (!owner.running_) return;
    owner.running_->control->CheckActivity();
    owner.running_->manager->GetContext(&owner.savedContext_);
}

void InternetTime::OnStop() {
    const qor::ScopeExit release([this] { ReleaseModuleObjects(); });
    const std::lock_guard guard(lock_);
    if (!running_) return;
    qor::CheckResult(running_->control->Stop());
    qor::CheckResult(running_->manager->GetContext(&savedContext_));
}

void InternetTime::ReleaseModuleObjects() {
    const std::lock_guard guard(lock_);
    if (running_) host_.clock.timer.Cancel(&check_);
    running_.reset();
}

}  // namespace host
