#include "services/internet_usage_control/internet_usage_control.h"

#include <optional>

#include "internal/helpers/enum_tools/enum_converter.h"
#include "internal/helpers/text/identifiers.h"
#include "internal/helpers/time_control/time_control_wrapper.h"
#include "internal/helpers/time_control/usage_day.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"
#include "services/internet_usage_control/internet_session.h"
#include "services/schedule/printers.h"

namespace wd::services::internet_usage_control {
namespace {

using qor::datetime::Duration;
using qor::sync::LockGuard;
using wd::internet_usage_control::RecommendedAction;
using enum qor::TraceLevel;

constexpr helpers::EnumConverter<TimeRestrictionResult, InternetUsageBlockReason, 5> BlockReasons{{
    {TimeRestrictionResult::Allowed, InternetUsageBlockReason::None},
    {TimeRestrictionResult::DayLimitExhausted, InternetUsageBlockReason::DayLimitReached},
    {TimeRestrictionResult::OutOfSchedule, InternetUsageBlockReason::OutsideSchedule},
    {TimeRestrictionResult::BreakDue, InternetUsageBlockReason::BreakTime},
    {TimeRestrictionResult::InBreak, InternetUsageBlockReason::BreakTime},
}};

int64_t WholeSeconds(Duration duration) {
    return duration_cast<std::chrono::seconds>(duration).count();
}

/// One reading of the clock, by which a whole operation goes.
struct Moment {
    explicit Moment(const parental_control::ITimeControlWrapper& time)
        : host(time.GetCurrentTime()), corrected(time.FromHostTime(host)) {}

    DateTime host;
    DateTime corrected;
};

/// Keeps its times in host form, and takes days and durations from their corrected form.
class InternetUsageControl : public qor::ObjectBase<IInternetUsageControlManager, IInternetUsageControl> {
public:
    InternetUsageControl(qor::IServiceLocator* locator, const InternetUsageControlDependencies& dependencies,
                         const InternetUsageControlContext& context)
        : ObjectBase(locator),
          events_("wd::services::internet_usage_control::EventsSink", dependencies.eventsSink, Tracer()),
          time_(dependencies.clock, dependencies.timeCorrector),
          dayStartTime_(context.dayStartTime),
          usedTime_(ReadUsedTime(context.usedTime)),
          outagePeriodStartTime_(context.outagePeriodStartTime) {}

    qor::ResultCode SetSettings(const InternetUsageControlSettings* settings) override;
    qor::ResultCode GetContext(InternetUsageControlContext* context) override;
    qor::ResultCode CheckSession(InternetUsageControlVerdict* verdict) override;
    qor::ResultCode CheckActivity() override;
    qor::ResultCode StopSession() override;

private:
    Moment CheckDayAndIdleness();
    TimeEvaluation Evaluate(const Moment& now);
    void ContinueSession(const Moment& now, const TimeEvaluation& evaluation);
    void BlockSession(const Moment& now, InternetUsageBlockReason reason);
    void EndSession(const Moment& now, InternetUsageBlockReason reason);
    Duration SessionTimeToday(const Moment& now) const;

    Duration ReadUsedTime(int32_t seconds) const {
        const auto [used, isImpossible] = helpers::ReadStoredUsage(seconds);
        if (isImpossible) {
            QOR_TRACE(Tracer(), qor::TraceLevel::Warning) << "InternetUsageControl: a stored usage of " << seconds
                                                          << " s is more than a day holds: the day is spent";
        }
        return used;
    }

    /// An unset time stays unset.
    DateTime Corrected(DateTime time) const { return time.IsSet() ? time_.FromHostTime(time) : time; }

    const EventsSink events_;
    const parental_control::TimeControlWrapper time_;

    qor::sync::CriticalSection lock_;
    InternetUsageControlSettings settings_;
    DateTime dayStartTime_;  // in host form: the start of `day_` when it began, or the day start of the context
    helpers::UsageDay day_;
    Duration usedTime_;  // by that day's sessions that have ended
    DateTime outagePeriodStartTime_;
    std::optional<InternetSession> currentSession_;
};

qor::ResultCode InternetUsageControl::SetSettings(const InternetUsageControlSettings* settings) {
    return Boundary([&] {
        qor::Check(settings);
        QOR_TRACE(Tracer(), Progress) << "InternetUsageControl::SetSettings { extendedSessionPeriodInSeconds:"
                                      << settings->extendedSessionPeriodInSeconds
                                      << " beforeStopEventPeriodInSeconds:" << settings->beforeStopEventPeriodInSeconds
                                      << " weekSchedule:" << settings->weekSchedule << " }";
        InternetUsageControlSettings copy = *settings;
        const LockGuard guard(lock_);
        settings_ = std::move(copy);
        if (!currentSession_) return;
        currentSession_->SetSettings(settings_);
        CheckActivity();  // the settings hold even if that fails
    });
}

qor::ResultCode InternetUsageControl::GetContext(InternetUsageControlContext* context) {
    return Boundary([&] {
        qor::Check(context);
        const LockGuard guard(lock_);
        // With the running session's time so far, which a crash would otherwise give back.
        const Duration used = usedTime_ + (currentSession_ ? SessionTimeToday(Moment(time_)) : Duration());
        // In host form by the correction in force now, which may have moved since the day began.
        const DateTime dayStart = day_.IsSet() ? time_.ToHostTime(helpers::ToDateTime(day_.Start())) : dayStartTime_;
        *context = {dayStart, static_cast<int32_t>(helpers::ToStoredSeconds(used)), outagePeriodStartTime_};
    });
}

qor::ResultCode InternetUsageControl::CheckSession(InternetUsageControlVerdict* verdict) {
    return Boundary([&] {
        qor::Check(verdict);
        const LockGuard guard(lock_);
        const Moment now = CheckDayAndIdleness();
        const TimeEvaluation evaluation = Evaluate(now);
        const InternetUsageBlockReason reason = BlockReasons.Forward(evaluation.result);
        if (evaluation.IsAllowed()) {
            ContinueSession(now, evaluation);
            *verdict = {RecommendedAction::Allow, reason};
        } else {
            BlockSession(now, reason);
            *verdict = {RecommendedAction::Block, reason};
        }
    });
}

qor::ResultCode InternetUsageControl::CheckActivity() {
    return Boundary([&] {
        const LockGuard guard(lock_);
        const Moment now = CheckDayAndIdleness();
        if (!currentSession_) return;
        const TimeEvaluation evaluation = Evaluate(now);
        if (evaluation.IsAllowed()) {
            currentSession_->CheckWarning(now.host, evaluation);
        } else {
            EndSession(now, BlockReasons.Forward(evaluation.result));
        }
    });
}

qor::ResultCode InternetUsageControl::StopSession() {
    return Boundary([&] {
        const LockGuard guard(lock_);
        if (currentSession_) EndSession(Moment(time_), InternetUsageBlockReason::None);
    });
}

Moment InternetUsageControl::CheckDayAndIdleness() {
    using Turn = helpers::UsageDay::Turn;
    const Moment now(time_);
    if (!day_.IsSet() && dayStartTime_.IsSet()) day_ = helpers::UsageDay(helpers::ToInstant(Corrected(dayStartTime_)));
    const auto turn = day_.Follow(helpers::ToInstant(now.corrected), helpers::LocalWallClock());
    if (turn != Turn::Same) dayStartTime_ = time_.ToHostTime(helpers::ToDateTime(day_.Start()));
    if (turn == Turn::Corrected)
        QOR_TRACE(Tracer(), Progress) << " The clock has been put back: the usage moves to today";
    if (turn == Turn::NewDay) {
        usedTime_ = {};
        if (currentSession_) currentSession_->BeginDay(dayStartTime_);
    }
    if (currentSession_ && currentSession_->IsIdle(now.host)) EndSession(now, InternetUsageBlockReason::None);
    return now;
}

TimeEvaluation InternetUsageControl::Evaluate(const Moment& now) {
    const Duration sessionTime = currentSession_ ? SessionTimeToday(now) : Duration();
    const TimeUsage usage{
        .today = usedTime_ + sessionTime, .sinceBreak = sessionTime, .breakStart = Corrected(outagePeriodStartTime_)};
    QOR_TRACE(Tracer(), Progress) << " CurrentSessionDuration in seconds is " << WholeSeconds(usage.sinceBreak);
    QOR_TRACE(Tracer(), Progress) << " CurrentUsedTime in seconds is " << WholeSeconds(usage.today);

    const TimeEvaluation evaluation = EvaluateTimeRestriction(settings_.weekSchedule, now.corrected, usage);
    if (evaluation.result == TimeRestrictionResult::BreakDue) outagePeriodStartTime_ = now.host;
    return evaluation;
}

void InternetUsageControl::ContinueSession(const Moment& now, const TimeEvaluation& evaluation) {
    if (!currentSession_) currentSession_.emplace(now.host, settings_, events_, Tracer());
    currentSession_->CheckWarning(now.host, evaluation);
    currentSession_->RecordActivity(now.host);
}

void InternetUsageControl::BlockSession(const Moment& now, InternetUsageBlockReason reason) {
    const fc::GUID sessionId = currentSession_ ? currentSession_->Id() : qor::CreateGuid();
    QOR_TRACE(Tracer(), Progress) << "Blocking session, reason=" << reason << ", time=" << now.host.ToUnixSeconds()
                                  << ", sessionId=" << sessionId;
    events_.InternetSessionBlocked(&sessionId, &now.host, reason);
    if (currentSession_) EndSession(now, reason);
}

void InternetUsageControl::EndSession(const Moment& now, InternetUsageBlockReason reason) {
    const Duration used = SessionTimeToday(now);
    currentSession_->ReportEnd(now.host, reason);
    usedTime_ += used;
    currentSession_.reset();
}

/// A session counts only until it falls idle, however much later that is noticed: the machine may have slept.
Duration InternetUsageControl::SessionTimeToday(const Moment& now) const {
    const DateTime begin = Corrected(currentSession_->CountedFrom());
    const DateTime until = currentSession_->CountedUntil(now.host);
    const DateTime end = until == now.host ? now.corrected : Corrected(until);
    return std::max(end - begin, Duration());
}

class InternetUsageControlFactory : public qor::ObjectBase<IInternetUsageControlFactory> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode Create(const InternetUsageControlDependencies* dependencies,
                           const InternetUsageControlSettings* settings, const InternetUsageControlContext* context,
                           IInternetUsageControl** out) override {
        return Boundary([&] {
            qor::Check(dependencies && context && out);
            auto control = qor::CreateInstance<InternetUsageControl>(Locator(), *dependencies, *context);
            qor::CheckResult(control->SetSettings(settings));
            *out = control.detach();
        });
    }
};

}  // namespace

qor::ResultCode GetServiceFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<InternetUsageControlFactory>(locator, out);
}

}  // namespace wd::services::internet_usage_control
