#pragma once

#include <atomic>
#include <optional>

#include "computer_control/checkers.h"
#include "computer_control/report_manager.h"
#include "computer_control/session_state_holder.h"

namespace ComputerControl {

enum class ReportReason : uint32_t { None = 0, DayLimit = 1, Schedule = 2, ControlOff = 3, ControlOn = 4 };

using SessionCheckers = std::vector<std::unique_ptr<CSessionChecker>>;

/// One user's time at the computer, through any number of logon sessions: counts it, runs the checkers, and locks the
/// logon session when the delay that a block started has run out.
///
/// It is driven with the session list's lock held, which guards what the state lock does not. Neither lock of its own
/// is held while a checker notifies, since the manager then calls back.
class CUserSession {
public:
    CUserSession(std::string user, qor::IServiceLocator* locator,
                 qor::objptr_t<wd::computer_control::IUserSessionController> controller);

    /// Takes those of `checkers` whose kinds it lacks, with the settings that its other checkers have.
    void AddCheckers(SessionCheckers checkers);
    bool HasChecker(CheckerType type) const;
    bool HasAllCheckers() const { return m_checkers.size() == CheckerTypes.size(); }

    /// A logon session has become active. False when a lock is pending.
    bool Connect(uint32_t sessionId);

    /// It has been locked, or has ended.
    void Down();
    void Check();

    /// Without `apply`, for a session that is yet to connect, nothing is reported.
    void SetSettings(const CUserControlSettings& settings, bool apply);

    /// Ends control until the next `SetSettings`, even with the same settings.
    void SuspendControl();

    /// Ignores a context of another day.
    void SetContext(const CUserContext& context);
    CUserContext GetContext();

    /// Starts the delay before a lock. False when one is running, or the session is down.
    bool TryDisconnect(CheckerType type, uint32_t delayInSeconds);

    /// False when the delay is not that checker's.
    bool CancelDisconnection(CheckerType type);

    /// In monitoring mode a block locks nothing.
    bool IsMonitoringMode() const;
    void SetMonitoringMode(bool isOn);
    bool AsksToBlock() const { return m_askToBlock; }

    const std::string& GetUserName() const { return m_user; }
    uint32_t GetSessionId() const { return m_sessionId; }
    bool IsNotDown() const { return GetState() != SessionState::Down; }

    /// Its stretch of use began in this second: the product has just been told that it starts.
    bool HasJustStarted() const;
    SessionState GetState() const;
    fc::GUID GetSessionUuid() const;
    uint32_t GetDayUsage();
    uint32_t GetCurrentSessionDuration();
    UnixTime GetOutageStartTime() const;
    void SetOutageStartTime(UnixTime time);

private:
    class TransitionGuard;

    struct DisconnectionDelay {
        /// Outlasts the delay, so that the checker can still withdraw its block afterwards.
        CheckerType checkerType = CheckerType::None;
        bool active = false;
        UnixTime lastTick = 0;
        uint32_t remaining = 0;  ///< Seconds.

        /// The delay has run out but the lock has failed: it is made at the next check, and traced only once.
        bool lockFailed = false;
    };

    bool IsLockPending() const;
    void ChangeState(SessionState state, const char* name);

    bool BeginConnecting();
    void CheckForNewDay();
    bool IsDelayAcrossGap() const;
    bool AdvanceDelay();
    void EndDelay();
    void RunCheckers();
    bool StartDisconnection(CheckerType type, uint32_t delayInSeconds);
    bool Deactivate(CheckerType type);
    void StopControl();
    void InnerReset();
    void ReportDown();
    void ReportEventIfNotDown(ReportAction action, ReportReason reason, SessionAction sesAction) const;

    const std::string m_user;
    const qor::objptr_t<qor::IServiceLocator> m_locator;
    const qor::objptr_t<qor::ITracer> m_tracer;
    const qor::objptr_t<wd::computer_control::IUserSessionController> m_sessionController;

    SessionCheckers m_checkers;  ///< In the order of `CheckerTypes`, which one may lack until it can be made.
    CUserControlSettings m_checkerSettings;  ///< The last that the checkers were given.
    uint32_t m_sessionId = 0;                ///< Of the logon session that connected last.
    bool m_enabled = false;
    bool m_askToBlock = false;
    std::optional<CUserControlSettings> m_appliedSettings;
    std::atomic<bool> m_monitoring = false;

    mutable qor::sync::CriticalSection m_stateLock;
    CSessionStateHolder m_holder;
    DisconnectionDelay m_delay;
    CheckerType m_disconnectCheckerType = CheckerType::None;  ///< Of the last lock, until it has been reported.
};

}  // namespace ComputerControl
