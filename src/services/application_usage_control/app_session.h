#pragma once

#include "internal/helpers/time_control/usage_day.h"
#include "services/application_usage_control/app_decision_maker.h"

namespace wd::services::application_usage_control {

/// The use of one application by one user, from its first process to its last. It accounts the time, reports to the
/// sink, and closes the application when it may run no longer.
class ApplicationSession {
public:
    struct InitialState {
        ApplicationInfo applicationInfo;
        helpers::UsageDay day;
        Duration usedTimeToday{};
        DateTime breakStart;        ///< In corrected form.
        bool graceGranted = false;  ///< It ran before control began, so it is not closed without notice.

        /// In corrected form: set when the application was forbidden at the end of its last session, and gave the
        /// end of the grace that it had then. The refusal goes on, and earns no grace beyond it.
        DateTime graceEnd;

        /// It only asks whether the application may start: it warns of nothing and keeps no account.
        bool checkOnly = false;
    };

    /// Decides on the start: the first process may be terminated before this returns.
    ApplicationSession(const Environment& environment, std::shared_ptr<IApplicationDecisionMaker> decisionMaker,
                       qor::objptr_t<IApplicationUsageControlEventsSink> sink, const InitialState& initial);
    ApplicationSession(const ApplicationSession&) = delete;

    /// Reports the end.
    ~ApplicationSession();

    void CheckActivity();

    /// Asks, and changes nothing but the time collected from the product.
    bool CanRun();

    /// While the session is being closed the process is terminated, and joins only if that fails, to be tried again.
    void AddProcess(uint32_t processId);
    void RemoveProcess(uint32_t processId);
    bool HasProcesses() const { return !processIds_.empty(); }

    /// Whether a process that was to be terminated still runs.
    bool HasSurvivors() const { return terminationFailed_; }

    ApplicationUsageSavedContext GetSavedContext();

private:
    enum class Occasion { Start, Periodic };

    /// The way to the end. Once closing, a session stays so.
    enum class Course {
        Allowed,         ///< The last check allowed the application.
        Refused,         ///< It is forbidden, and runs on what is left of its grace, if any.
        Closing,         ///< Its processes are being terminated, and so is any that joins.
        BlockedAtStart,  ///< The same, for an application that was forbidden when it started: nothing is reported.
    };

    bool UpdateDay(DateTime now);
    Duration UseSinceLastCheck(DateTime now);
    void CollectAdditionalTime();

    static Duration InitialGrace(const InitialState& initial, DateTime now);

    bool IsClosing() const { return course_ == Course::Closing || course_ == Course::BlockedAtStart; }
    void Check(Occasion occasion);
    void Allow(Occasion occasion, const Decision& decision);
    void Refuse(Occasion occasion, ApplicationRestriction restriction);
    bool HasGraceLeft() const;
    bool ConfirmBlock(ApplicationRestriction restriction, DateTime hostTime);
    bool RequestBlock(ApplicationRestriction restriction, DateTime hostTime) const;
    void StopControlling();
    void Die(ApplicationRestriction restriction);

    void ReportWarningAction(WarningAction action, ApplicationRestriction restriction, DateTime endTime);
    void ReportStartBlocked(ApplicationRestriction restriction);
    void ReportStarted(ApplicationRestriction restriction);
    void ReportBeforeEnd(ApplicationRestriction restriction, DateTime hostEndTime);
    void ReportStartEnding(ApplicationRestriction restriction, DateTime hostEndTime);
    void ReportStopEnding(bool wasTerminated);
    void ReportEnded(SessionEndKind kind, ApplicationRestriction restriction);
    template <class Send>
    void Report(Send send) noexcept;

    qor::ITracer* Tracer() const { return environment_.tracer.get(); }
    DateTime HostStartTime() const { return environment_.time.ToHostTime(sessionStart_); }

    const Environment& environment_;
    const qor::objptr_t<IApplicationUsageControlEventsSink> sink_;
    std::shared_ptr<IApplicationDecisionMaker> decisionMaker_;
    const ApplicationSessionInfo info_;
    const fc::GUID eventId_ = qor::CreateGuid();
    ProcessIds processIds_;

    // The accounts.
    const DateTime sessionStart_;
    DateTime lastCheckTime_;
    DateTime breakStart_;
    helpers::UsageDay day_;
    Duration usedTimeToday_;
    Duration usedSinceBreak_{};  // since the start, or since the last pause that was as long as a break

    // The way to the end.
    const bool checkOnly_;
    Course course_;
    bool graceGranted_;  // it has had a grace, so its start is reported as such
    Duration gracePeriodLeft_;
    bool terminationFailed_ = false;
    ApplicationRestriction endRestriction_ = ApplicationRestriction::Unrestricted;

    // What the product has been told.
    bool startedReported_ = false;
    bool warningReported_;
    bool endingReported_;
};

}  // namespace wd::services::application_usage_control
