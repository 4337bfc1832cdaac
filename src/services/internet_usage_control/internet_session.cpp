#include "services/internet_usage_control/internet_session.h"

#include "internal/helpers/text/identifiers.h"
#include "qor/rtl/error_handling.h"

namespace wd::services::internet_usage_control {
namespace {

using enum qor::TraceLevel;

InternetUsageBlockReason ToBlockReason(TimeRestrictionReason reason) {
    switch (reason) {
        case TimeRestrictionReason::DayLimit: return InternetUsageBlockReason::DayLimitReached;
        case TimeRestrictionReason::Schedule: return InternetUsageBlockReason::OutsideSchedule;
        case TimeRestrictionReason::Break: return InternetUsageBlockReason::BreakTime;
    }
    return InternetUsageBlockReason::None;
}

}  // namespace

InternetSession::InternetSession(DateTime now, const InternetUsageControlSettings& settings, const EventsSink& events,
                                 qor::ITracer* tracer)
    : events_(events), tracer_(tracer), startTime_(now), countedFrom_(now), lastActivityTime_(now) {
    SetSettings(settings);
    events_.InternetSessionStarted(&id_, &startTime_);
    QOR_TRACE(tracer_, Progress) << " Create internet session with id " << id_;
}

InternetSession::~InternetSession() {
    // Writing an id takes memory.
    qor::Boundary(nullptr, [this] { QOR_TRACE(tracer_, Progress) << " Delete internet session with id " << id_; });
}

void InternetSession::SetSettings(const InternetUsageControlSettings& settings) {
    extendedSessionPeriod_ = std::chrono::seconds(static_cast<int32_t>(settings.extendedSessionPeriodInSeconds));
    beforeStopEventPeriod_ = std::chrono::seconds(static_cast<int32_t>(settings.beforeStopEventPeriodInSeconds));
    beforeStopEventSent_ = false;
}

void InternetSession::CheckWarning(DateTime now, const TimeEvaluation& evaluation) {
    if (beforeStopEventSent_ || evaluation.remaining > beforeStopEventPeriod_) return;
    const DateTime endTime = now + evaluation.remaining;
    const InternetUsageBlockReason reason = ToBlockReason(evaluation.reason);
    events_.BeforeInternetSessionEnded(&id_, &endTime, &reason);
    beforeStopEventSent_ = true;
}

void InternetSession::ReportEnd(DateTime now, InternetUsageBlockReason reason) const {
    events_.InternetSessionEnded(&id_, &startTime_, &now, reason);
    QOR_TRACE(tracer_, Progress) << " End internet session with id " << id_;
}

}  // namespace wd::services::internet_usage_control
