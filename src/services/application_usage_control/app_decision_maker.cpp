#include "services/application_usage_control/app_decision_maker.h"

#include "api/process_events.h"
#include "qor/trace.h"
#include "services/application_usage_control/application_map.h"
#include "services/schedule/evaluation.h"

namespace wd::services::application_usage_control {
namespace {

using app_content_categorizer::deterministic::AppContentInfo;
using app_content_categorizer::deterministic::IAppContentCategorizer;
using enum ApplicationRestriction;

template <class T>
bool Intersect(const qor::Vector<T>& first, const qor::Vector<T>& second) {
    return std::ranges::find_first_of(first, second) != first.end();
}

bool IsGame(const ApplicationInfo& info) {
    return std::ranges::count(info.parentsCategoryIds, app_ctrl::GamesCategoryId) != 0;
}

ApplicationRestriction RestrictionOf(TimeRestrictionReason reason) {
    switch (reason) {
        case TimeRestrictionReason::DayLimit: return DailyLimit;
        case TimeRestrictionReason::Schedule: return ScheduleLimit;
        case TimeRestrictionReason::Break: return BreakTime;
    }
    return Blacklisted;
}

Decision Refusal(ApplicationRestriction restriction, DateTime at = {}) {
    return {.allowed = false, .restriction = restriction, .endTime = at};
}

}  // namespace

ApplicationDecisionMaker::ApplicationDecisionMaker(const Environment& environment,
                                                   ControlledApplicationSettings settings,
                                                   std::shared_ptr<const DecisionSettings> common, WarningState state)
    : environment_(environment),
      settings_(std::move(settings)),
      common_(std::move(common)),
      blackListEntry_(FindInBlackList()),
      state_(state) {}

void ApplicationDecisionMaker::UpdateSettings(const ControlledApplicationSettings& settings,
                                              std::shared_ptr<const DecisionSettings> common) {
    settings_.weekSchedule = settings.weekSchedule;
    settings_.beforeCloseApplicationEventPeriodInSeconds = settings.beforeCloseApplicationEventPeriodInSeconds;
    settings_.closeApplicationPeriodInSeconds = settings.closeApplicationPeriodInSeconds;
    settings_.recordApplicationUsage = settings.recordApplicationUsage;
    common_ = std::move(common);
    blackListEntry_ = FindInBlackList();
}

Decision ApplicationDecisionMaker::CheckAndWarn(Duration usedToday, Duration usedSinceBreak, DateTime& breakStart) {
    if (const auto prohibition = FindProhibition()) return Refusal(*prohibition);
    const DateTime now = environment_.time.GetDecisionTime();
    const TimeEvaluation time = EvaluateTime(now, {usedToday, usedSinceBreak, breakStart});
    if (!time.IsAllowed()) {
        if (time.result == TimeRestrictionResult::BreakDue) breakStart = now;
        return Refusal(RestrictionOf(time.reason), now);
    }
    const WarningAction action = AdvanceWarnings(time.remaining);
    return {.restriction = action == WarningAction::None ? Unrestricted : RestrictionOf(time.reason),
            .action = action,
            .endTime = now + time.remaining};
}

Decision ApplicationDecisionMaker::Judge(Duration usedToday, Duration usedSinceBreak, DateTime breakStart) const {
    if (const auto prohibition = FindProhibition()) return Refusal(*prohibition);
    const DateTime now = environment_.time.GetDecisionTime();
    const TimeEvaluation time = EvaluateTime(now, {usedToday, usedSinceBreak, breakStart});
    return time.IsAllowed() ? Decision{.endTime = now + time.remaining} : Refusal(RestrictionOf(time.reason), now);
}

bool ApplicationDecisionMaker::ShouldSendEvents() const {
    const qor::ResultCode answer = environment_.eventsSenderStateChecker->CheckSenderState(
        settings_.recordApplicationUsage, settings_.applicationInfo.parentsCategoryIds);
    return qor::CheckResult(answer) == qor::result::Ok;
}

bool ApplicationDecisionMaker::IsAskToBlock() const {
    return blackListEntry_ ? blackListEntry_->askToBlock : settings_.askToBlock;
}

const BlackApplicationSettings* ApplicationDecisionMaker::FindInBlackList() const {
    const auto key = ApplicationKey::Of(settings_.applicationInfo);
    for (const BlackApplicationSettings& entry : common_->blackApplicationsList) {
        if (key.NamesSameApplication(ApplicationKey::Of(entry.applicationInfo))) return &entry;
    }
    return nullptr;
}

/// The restrictions that hold at all times.
std::optional<ApplicationRestriction> ApplicationDecisionMaker::FindProhibition() const {
    const ApplicationInfo& info = settings_.applicationInfo;
    if (blackListEntry_) return Blacklisted;
    if (Intersect(info.parentsCategoryIds, common_->blockedAppCategories)) return ApplicationCategoryBlocked;
    return IsGame(info) ? CheckGameRating() : std::nullopt;
}

std::optional<ApplicationRestriction> ApplicationDecisionMaker::CheckGameRating() const {
    const auto& gameId = settings_.applicationInfo.applicationCategoryId;
    if (!gameId || (!common_->enableAgeRequirements && common_->blockedContentCategories.empty())) return std::nullopt;

    // A game whose rating cannot be had counts as unrated, so that its time restriction still holds. The categorizer
    // has traced why, once for as long as it lasts, and the check comes every few seconds.
    qor::Optional<AppContentInfo> rating;
    qor::Boundary(nullptr, [&] {
        rating = qor::Fetch(*environment_.contentCategorizer, &IAppContentCategorizer::GetApplicationInfo, *gameId);
    });
    if (!rating) return std::nullopt;
    if (common_->enableAgeRequirements && common_->ageRequirements < rating->ageRequirements) return AgeLimit;
    if (Intersect(rating->contentCategories, common_->blockedContentCategories)) return ContentCategoryBlocked;
    return std::nullopt;
}

Duration ApplicationDecisionMaker::BreakDuration() const {
    return services::BreakDuration(settings_.weekSchedule, environment_.time.GetDecisionTime());
}

TimeEvaluation ApplicationDecisionMaker::EvaluateTime(DateTime now, const TimeUsage& usage) const {
    const TimeEvaluation time = EvaluateTimeRestriction(settings_.weekSchedule, now, usage);
    QOR_TRACE(environment_.tracer, qor::TraceLevel::Progress)
        << "Checking app with id: " << settings_.applicationInfo.applicationId
        << ", usedTimeThisDay: " << WholeSeconds(usage.today)
        << ", remainingDuration: " << WholeSeconds(time.remaining);
    return time;
}

WarningAction ApplicationDecisionMaker::AdvanceWarnings(Duration remaining) {
    const int64_t seconds = WholeSeconds(remaining);
    if (seconds <= settings_.closeApplicationPeriodInSeconds) {
        return std::exchange(state_.ending, true) ? WarningAction::None : WarningAction::StartEnding;
    }
    if (std::exchange(state_.ending, false)) return WarningAction::StopEnding;
    if (seconds <= settings_.beforeCloseApplicationEventPeriodInSeconds) {
        return std::exchange(state_.warned, true) ? WarningAction::None : WarningAction::Warn;
    }
    state_.warned = false;
    return WarningAction::None;
}

}  // namespace wd::services::application_usage_control
