#pragma once

#include "services/internet_usage_control/events_sink.h"
#include "services/schedule/evaluation.h"

namespace wd::services::internet_usage_control {

/// One stretch of a user's traffic, which reports its own start, warning and end. Times are in host form.
/// The service's lock guards it, and the service outlives it.
class InternetSession {
public:
    InternetSession(DateTime now, const InternetUsageControlSettings& settings, const EventsSink& events,
                    qor::ITracer* tracer);
    InternetSession(const InternetSession&) = delete;
    InternetSession& operator=(const InternetSession&) = delete;
    ~InternetSession();

    /// Takes the two periods, and lets the warning come again.
    void SetSettings(const InternetUsageControlSettings& settings);

    void RecordActivity(DateTime now) { lastActivityTime_ = now; }

    /// Also when the clock has stepped back.
    bool IsIdle(DateTime now) const { return now < lastActivityTime_ || now >= IdleTime(); }

    /// When the session is over unless there is more activity.
    DateTime IdleTime() const { return lastActivityTime_ + extendedSessionPeriod_; }

    /// Warns, once, when little time is left.
    void CheckWarning(DateTime now, const TimeEvaluation& evaluation);
    void ReportEnd(DateTime now, InternetUsageBlockReason reason) const;

    const fc::GUID& Id() const { return id_; }
    DateTime StartTime() const { return startTime_; }

    /// The start, or the start of the day that began while it ran.
    DateTime CountedFrom() const { return countedFrom_; }
    void BeginDay(DateTime dayStart) { countedFrom_ = std::max(countedFrom_, dayStart); }

    /// Its last moment of use by `now`. A clock that has been set back takes nothing away that was used before.
    DateTime CountedUntil(DateTime now) const { return std::min(std::max(now, lastActivityTime_), IdleTime()); }

private:
    const EventsSink& events_;
    qor::ITracer* const tracer_;
    const fc::GUID id_ = qor::CreateGuid();
    const DateTime startTime_;
    DateTime countedFrom_;
    DateTime lastActivityTime_;
    qor::datetime::Duration extendedSessionPeriod_{};
    qor::datetime::Duration beforeStopEventPeriod_{};
    bool beforeStopEventSent_ = false;
};

}  // namespace wd::services::internet_usage_control
