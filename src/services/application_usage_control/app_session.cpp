#include "services/application_usage_control/app_session.h"

#include "internal/helpers/enum_tools/enum_converter.h"
#include "qor/trace.h"

namespace wd::services::application_usage_control {
namespace {

using namespace std::chrono_literals;
using parental_control::application_control::ApplicationBlockReason;
using parental_control::application_control::ApplicationBlockRequest;
using enum ApplicationRestriction;
using enum qor::TraceLevel;

constexpr Duration GraceDuration = 2min;

ApplicationBlockReason ConvertSessionEventType(ApplicationRestriction restriction) {
    static constexpr helpers::EnumConverter<ApplicationRestriction, ApplicationBlockReason, 7> Reasons{{
        {Blacklisted, ApplicationBlockReason::BlackList},
        {DailyLimit, ApplicationBlockReason::DailyLimit},
        {ScheduleLimit, ApplicationBlockReason::Schedule},
        {BreakTime, ApplicationBlockReason::Break},
        {ContentCategoryBlocked, ApplicationBlockReason::ContentCategory},
        {AgeLimit, ApplicationBlockReason::AgeRating},
        {ApplicationCategoryBlocked, ApplicationBlockReason::ApplicationCategory},
    }};
    return Reasons.Forward(restriction);
}

ApplicationSessionInfo DescribeNewSession(const ApplicationInfo& application) {
    return {qor::CreateGuid(), application.applicationId, application.applicationHash, application.parentsCategoryIds};
}

}  // namespace

ApplicationSession::ApplicationSession(const Environment& environment,
                                       std::shared_ptr<IApplicationDecisionMaker> decisionMaker,
                                       qor::objptr_t<IApplicationUsageControlEventsSink> sink,
                                       const InitialState& initial)
    : environment_(environment),
      sink_(std::move(sink)),
      decisionMaker_(std::move(decisionMaker)),
      info_(DescribeNewSession(initial.applicationInfo)),
      processIds_{initial.applicationInfo.processId},
      sessionStart_(environment.time.GetDecisionTime()),
      lastCheckTime_(sessionStart_),
      breakStart_(initial.breakStart),
      day_(initial.day),
      usedTimeToday_(initial.usedTimeToday),
      checkOnly_(initial.checkOnly),
      course_(initial.graceEnd.IsSet() ? Course::Refused : Course::Allowed),
      graceGranted_(initial.graceGranted),
      gracePeriodLeft_(InitialGrace(initial, sessionStart_)),
      warningReported_(decisionMaker_->GetWarningState().warned),
      endingReported_(decisionMaker_->GetWarningState().ending) {
    QOR_TRACE(Tracer(), Progress) << "Create session for appId: " << info_.applicationId
                                  << ", pid: " << static_cast<int32_t>(processIds_.front());
    UpdateDay(sessionStart_);
    Check(Occasion::Start);
}

ApplicationSession::~ApplicationSession() {
    QOR_TRACE(Tracer(), Progress) << "Destroying session for appId:" << info_.applicationId;
    if (course_ == Course::BlockedAtStart) return;
    const bool terminated = IsClosing();
    if (endingReported_ || warningReported_) ReportStopEnding(endingReported_ && terminated);
    ReportEnded(terminated ? SessionEndKind::Terminated : SessionEndKind::Normal,
                !terminated && HasProcesses() ? SessionInterrupted : endRestriction_);
}

// Processes

void ApplicationSession::AddProcess(uint32_t processId) {
    if (IsClosing()) {
        if (qor::Succeeded(environment_.processController->TerminateProcess(processId))) return;
        terminationFailed_ = true;
    }
    if (std::ranges::count(processIds_, processId) == 0) {
        QOR_TRACE(Tracer(), Progress) << "Adding pid: " << static_cast<int32_t>(processId)
                                      << " to the session for appId: " << info_.applicationId;
        processIds_.push_back(processId);
    }
    if (!startedReported_ && !IsClosing()) {
        QOR_TRACE(Tracer(), Progress) << "Sending late ReportStarted event for appId: " << info_.applicationId;
        ReportStarted(graceGranted_ ? GracePeriod : Unrestricted);
    }
}

void ApplicationSession::RemoveProcess(uint32_t processId) {
    erase_if(processIds_, [&](uint32_t id) { return id == processId; });
}

// Accounts

void ApplicationSession::CheckActivity() {
    const DateTime now = environment_.time.GetDecisionTime();
    const Duration elapsed = UseSinceLastCheck(now);
    CollectAdditionalTime();
    usedTimeToday_ += elapsed;
    gracePeriodLeft_ = NotNegative(gracePeriodLeft_ - elapsed);
    Check(Occasion::Periodic);
}

/// The use towards a break goes on over midnight. A new day counts only from its start: the time between the last
/// check and midnight counts for neither day.
Duration ApplicationSession::UseSinceLastCheck(DateTime now) {
    const DateTime last = std::exchange(lastCheckTime_, now);
    const auto [use, isGap] = helpers::UseBetweenReadings(now - last);
    if (isGap) {
        QOR_TRACE(Tracer(), Progress) << "No use counted for appId: " << info_.applicationId << " in the "
                                      << WholeSeconds(now - last) << " s since its last check: the machine slept, or"
                                      << " the clock was put forward";
        // A pause as long as a break is one: nobody used the application meanwhile.
        if (now - last >= decisionMaker_->BreakDuration()) usedSinceBreak_ = 0s;
    }
    usedSinceBreak_ += use;
    return UpdateDay(now) ? std::min(use, now - helpers::ToDateTime(day_.Start())) : use;
}

/// Whether a new day has begun, with nothing used.
bool ApplicationSession::UpdateDay(DateTime now) {
    if (day_.Follow(helpers::ToInstant(now), helpers::LocalWallClock()) != helpers::UsageDay::Turn::NewDay)
        return false;
    usedTimeToday_ = 0s;
    return true;
}

/// A failure is traced, and holds up neither checking nor saving: the product reports that time when next asked.
void ApplicationSession::CollectAdditionalTime() {
    qor::Boundary(Tracer(), [&] {
        usedTimeToday_ +=
            NotNegative(environment_.additionalTimeUsedGetter->GetAdditionalTimeUsed(info_.applicationId));
    });
}

ApplicationUsageSavedContext ApplicationSession::GetSavedContext() {
    CollectAdditionalTime();
    const auto& time = environment_.time;
    return {
        .applicationHash = info_.applicationHash,
        .dayUsedTimeInSeconds = helpers::ToStoredSeconds(usedTimeToday_),
        .outageStartTime = breakStart_.IsSet() ? time.ToHostTime(breakStart_) : DateTime(),
        .graceEndTime = course_ != Course::Allowed ? time.ToHostTime(lastCheckTime_ + gracePeriodLeft_) : DateTime()};
}

// Decisions

bool ApplicationSession::CanRun() {
    CollectAdditionalTime();
    return decisionMaker_->Judge(usedTimeToday_, usedSinceBreak_, breakStart_).allowed;
}

/// An application found running gets two minutes' notice, unless its grace was used up before.
Duration ApplicationSession::InitialGrace(const InitialState& initial, DateTime now) {
    if (!initial.graceGranted) return 0s;
    return initial.graceEnd.IsSet() ? NotNegative(initial.graceEnd - now) : GraceDuration;
}

void ApplicationSession::Check(Occasion occasion) {
    if (course_ == Course::BlockedAtStart) {
        if (terminationFailed_) Die(endRestriction_);
        return;
    }
    const Decision decision = checkOnly_ ? decisionMaker_->Judge(usedTimeToday_, usedSinceBreak_, breakStart_)
                                         : decisionMaker_->CheckAndWarn(usedTimeToday_, usedSinceBreak_, breakStart_);
    decision.allowed ? Allow(occasion, decision) : Refuse(occasion, decision.restriction);
}

void ApplicationSession::Allow(Occasion occasion, const Decision& decision) {
    if (course_ == Course::Refused) course_ = Course::Allowed;
    if (occasion == Occasion::Start) {
        gracePeriodLeft_ = 0s;
        ReportStarted(graceGranted_ ? GracePeriod : decision.restriction);
    }
    if (decision.action != WarningAction::None) {
        ReportWarningAction(decision.action, decision.restriction, decision.endTime);
    }
}

void ApplicationSession::Refuse(Occasion occasion, ApplicationRestriction restriction) {
    // An end that was not announced earns a grace period, but only one for each unbroken run of refusals.
    const bool atStart = occasion == Occasion::Start;
    const bool isFirstRefusal = course_ == Course::Allowed;
    if (isFirstRefusal) course_ = Course::Refused;
    const bool newGrace = isFirstRefusal && !atStart && !endingReported_;
    if (newGrace) {
        QOR_TRACE(Tracer(), Progress) << "Giving additional time to appId: " << info_.applicationId;
        graceGranted_ = true;
        gracePeriodLeft_ = GraceDuration;
    }

    if (!HasGraceLeft()) {
        QOR_TRACE(Tracer(), Progress) << "Application with appId: " << info_.applicationId << " can't run";
        if (decisionMaker_->IsAskToBlock() && !ConfirmBlock(restriction, environment_.time.GetCurrentTime())) return;
        if (course_ != Course::Closing) course_ = atStart ? Course::BlockedAtStart : Course::Closing;
        if (atStart) ReportStartBlocked(restriction);
        Die(restriction);
    } else if (atStart || newGrace) {
        ReportStarted(GracePeriod);
        ReportWarningAction(WarningAction::StartEnding, restriction, lastCheckTime_ + gracePeriodLeft_);
    } else {
        QOR_TRACE(Tracer(), Progress) << "Remaining additional time: " << WholeSeconds(gracePeriodLeft_);
    }
}

bool ApplicationSession::HasGraceLeft() const {
    return gracePeriodLeft_ >= 1s;
}

/// If the product declines, the application is free for the rest of this session.
bool ApplicationSession::ConfirmBlock(ApplicationRestriction restriction, DateTime hostTime) {
    const bool confirmed = RequestBlock(restriction, hostTime);
    if (!confirmed) StopControlling();
    return confirmed;
}

/// Only an answer can free an application. A failure is traced, and leaves the parent's rule in force.
bool ApplicationSession::RequestBlock(ApplicationRestriction restriction, DateTime hostTime) const {
    ApplicationBlockRequest request{.requestId = eventId_,
                                    .applicationId = info_.applicationId,
                                    .applicationHash = info_.applicationHash,
                                    .time = hostTime,
                                    .reason = ConvertSessionEventType(restriction)};
    const qor::ResultCode asked = qor::Boundary(
        Tracer(), [&] { qor::CheckResult(environment_.blockRequestResolver->ResolveBlockRequest(&request)); });
    return qor::Failed(asked) || request.answer;
}

void ApplicationSession::StopControlling() {
    decisionMaker_ = std::make_shared<DummyApplicationDecisionMaker>(decisionMaker_->ShouldSendEvents());
}

void ApplicationSession::Die(ApplicationRestriction restriction) {
    terminationFailed_ = false;
    for (uint32_t processId : processIds_) {
        const qor::ResultCode answer = environment_.processController->TerminateProcess(processId);
        if (qor::Succeeded(answer)) continue;
        terminationFailed_ = true;
        QOR_TRACE(Tracer(), Warning) << "wd::services::application_usage_control::ApplicationSession::Die"
                                     << " failed to terminate pid = " << static_cast<int32_t>(processId)
                                     << " with reason = " << restriction << ", result = " << answer;
    }
    endRestriction_ = restriction;
}

// Reports

/// A report that fails is traced, and holds nothing up.
template <class Send>
void ApplicationSession::Report(Send send) noexcept {
    qor::Boundary(Tracer(), send);
}

void ApplicationSession::ReportWarningAction(WarningAction action, ApplicationRestriction restriction,
                                             DateTime endTime) {
    const DateTime hostEndTime = environment_.time.ToHostTime(endTime);
    if (decisionMaker_->IsAskToBlock()) {
        ConfirmBlock(restriction, hostEndTime);
    } else if (action == WarningAction::Warn) {
        ReportBeforeEnd(restriction, hostEndTime);
    } else if (action == WarningAction::StartEnding) {
        ReportStartEnding(restriction, hostEndTime);
    } else if (action == WarningAction::StopEnding) {
        ReportStopEnding(false);
    }
}

void ApplicationSession::ReportStartBlocked(ApplicationRestriction restriction) {
    Report([&] {
        qor::CheckResult(sink_->ApplicationStartBlocked(info_, HostStartTime(), restriction, qor::CreateGuid()));
    });
}

void ApplicationSession::ReportStarted(ApplicationRestriction restriction) {
    Report([&] {
        if (!decisionMaker_->ShouldSendEvents()) return;
        qor::CheckResult(sink_->ApplicationSessionStarted(info_, HostStartTime(), restriction, eventId_));
        startedReported_ = true;
    });
}

void ApplicationSession::ReportBeforeEnd(ApplicationRestriction restriction, DateTime hostEndTime) {
    Report([&] {
        qor::CheckResult(sink_->BeforeApplicationSessionEnded(info_, restriction, hostEndTime));
        warningReported_ = true;
    });
}

void ApplicationSession::ReportStartEnding(ApplicationRestriction restriction, DateTime hostEndTime) {
    Report([&] {
        qor::CheckResult(sink_->StartApplicationSessionEnding(info_, hostEndTime, processIds_, restriction));
        endingReported_ = true;
    });
}

void ApplicationSession::ReportStopEnding(bool wasTerminated) {
    Report([&] {
        qor::CheckResult(sink_->StopApplicationSessionEnding(info_, wasTerminated));
        warningReported_ = endingReported_ = false;
    });
}

void ApplicationSession::ReportEnded(SessionEndKind kind, ApplicationRestriction restriction) {
    Report([&] {
        if (!decisionMaker_->ShouldSendEvents()) return;
        qor::CheckResult(sink_->ApplicationSessionEnded(info_, HostStartTime(), environment_.time.GetCurrentTime(),
                                                        kind, restriction, eventId_));
    });
}

}  // namespace wd::services::application_usage_control
