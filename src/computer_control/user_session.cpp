/*
 * Moves a user's session between Down, Connecting, Running and the two states of a pending lock,
 * and reports when use starts and stops. `Connect` brings the session up; `Check` then follows the
 * day, advances the delay and runs the checkers. `TryDisconnect` turns a block into a delay, and
 * once that has run out, `Check` locks the logon session through `Deactivate`. `Down` reports the
 * end. Changes of state are made under the lock of all sessions and then the session's own.
 */
#include "computer_control/user_session.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "computer_control/trace.h"
#include "internal/helpers/enum_tools/enum_converter.h"

namespace ComputerControl {
namespace {

using qor::sync::LockGuard;

/// Puts the state transitions of all sessions in one order.
qor::sync::CriticalSection sessionStateLock;

// Control switched on or off is published without a controller type; the action `ControlChanged`
// and the session action tell the two apart.
constexpr wd::helpers::EnumConverter<ReportReason, ControllerType, 5> PublishedReasons{{
    {ReportReason::None, ControllerType::None},
    {ReportReason::DayLimit, ControllerType::DayLimit},
    {ReportReason::Schedule, ControllerType::Schedule},
    {ReportReason::ControlOff, ControllerType::None},
    {ReportReason::ControlOn, ControllerType::None},
}};

ReportReason ReasonOfLock(CheckerType type) {
    switch (type) {
        case CheckerType::DayLimit: return ReportReason::DayLimit;
        case CheckerType::Schedule: return ReportReason::Schedule;
        default: return ReportReason::None;
    }
}

}  // namespace

/// The two locks of a state transition, in their order.
class CUserSession::TransitionGuard {
public:
    // Nested calls take both locks again on the same thread, as `StopControl` does through
    // `CancelDisconnection`, so the locks must be recursive. Code that holds only `m_stateLock`
    // must not create this guard, or the order would be reversed.
    explicit TransitionGuard(CUserSession& session) : m_allSessions(sessionStateLock), m_session(session.m_stateLock) {}

private:
    // Members are initialised in the order of declaration, so swapping these two would swap the
    // order of locking.
    const LockGuard m_allSessions;
    const LockGuard m_session;
};

CUserSession::CUserSession(std::string user, qor::IServiceLocator* locator,
                           qor::objptr_t<wd::computer_control::IUserSessionController> controller)
    : m_user(std::move(user)),
      m_locator(locator),
      m_tracer(qor::GetInterface<qor::ITracer>(locator)),
      m_sessionController(std::move(controller)) {}

// The kinds stay sorted, because `RunCheckers` gives the turn to the first that blocks. With kinds
// 1 and 3 held, a new 2 is inserted before the 3. A checker of a kind already held is dropped with
// the argument.
void CUserSession::AddCheckers(SessionCheckers checkers) {
    for (std::unique_ptr<CSessionChecker>& checker : checkers) {
        if (HasChecker(checker->Type())) continue;
        checker->SetSettings(m_checkerSettings);
        const auto later =
            std::ranges::find_if(m_checkers, [&](const auto& held) { return held->Type() > checker->Type(); });
        m_checkers.insert(later, std::move(checker));
    }
}

bool CUserSession::HasChecker(CheckerType type) const {
    return std::ranges::count(m_checkers, type, &CSessionChecker::Type) != 0;
}

// A session that is already up is not started again, and the answer then depends on whether its
// lock is pending. One that was down is checked while still Connecting, so a block raised by that
// check leads to `Block` and not to `DownPending`.
bool CUserSession::Connect(uint32_t sessionId) {
    m_sessionId = sessionId;
    if (!BeginConnecting()) return !IsLockPending();
    if (m_enabled) Check();

    const TransitionGuard guard(*this);
    // The locks were free during the check, so the state is read again: setting Running blindly
    // would wipe out a block that has just been made.
    if (!IsLockPending()) ChangeState(SessionState::Running, "Running");
    return true;
}

bool CUserSession::BeginConnecting() {
    const TransitionGuard guard(*this);
    TraceMessage(Info, "CUserSession: connect is started, state: %d", m_holder.GetState());
    if (IsNotDown()) return false;

    m_monitoring = false;
    // This comes before the report, which is dropped for a session that is down.
    m_holder.SetState(SessionState::Connecting);
    TraceMessage(Info, "CUserSession: connect makes report");
    if (m_enabled) ReportEventIfNotDown(ReportAction::Normal, ReportReason::None, SessionAction::Started);
    return true;
}

void CUserSession::Down() {
    // A report that cannot be made must not keep the session up: its time would go on counting, and the next logon
    // would find it running. The caller hears of the report once the session is down.
    std::exception_ptr unreported;
    {
        const TransitionGuard guard(*this);
        TraceMessage(Info, "CUserSession: down user session, state: %d, checking: %d", m_holder.GetState(), m_enabled);
        if (m_enabled) {
            // Brought up to date first, so that the stop is reported with the time counted until
            // now.
            m_holder.UpdateDuration();
            try {
                ReportDown();
            } catch (...) {
                unreported = std::current_exception();
            }
        }
        // After the report, which a session already down would not send.
        ChangeState(SessionState::Down, "Down");
    }
    m_monitoring = false;
    // The guard has been released by now, so neither lock is held while the checkers are called.
    for (const auto& checker : m_checkers) checker->Reset();
    if (unreported) std::rethrow_exception(unreported);
}

// The stop is an ordinary one unless `Deactivate` has recorded a checker: a user who logs off
// during the delay is reported as `Normal`. If the day limit locked a session that was Running,
// the state is `DownPending` and the report is `Disconnected` with `DayLimit`; if it was still
// Connecting, the action is `Blocked`.
void CUserSession::ReportDown() {
    if (!IsLockPending() || m_disconnectCheckerType == CheckerType::None) {
        return ReportEventIfNotDown(ReportAction::Normal, ReportReason::None, SessionAction::Stopped);
    }
    const auto action = GetState() == SessionState::Block ? ReportAction::Blocked : ReportAction::Disconnected;
    // Cleared before sending, so that a report that raises does not leave the type to the next
    // stop.
    const CheckerType type = std::exchange(m_disconnectCheckerType, CheckerType::None);
    ReportEventIfNotDown(action, ReasonOfLock(type), SessionAction::Stopped);
}

/// A lock that fell due while the machine slept, or while the clock was put forward, is made only if the checkers
/// still block at the moment that the clock shows now.
void CUserSession::Check() {
    CheckForNewDay();
    // The change of day is followed even with control off; the delay and the checkers are not run
    // then.
    if (!m_enabled) return;
    // Read before `AdvanceDelay`, which moves `lastTick` to now and so hides the gap. After a gap
    // the checkers go first, and one that no longer blocks can have the delay cancelled before it
    // is acted on.
    const bool isDelayAcrossGap = IsDelayAcrossGap();
    if (isDelayAcrossGap) RunCheckers();
    // When the lock fails, the delay stays active with 0 seconds remaining, and so is due again at
    // the next check.
    if (AdvanceDelay() && Deactivate(m_delay.checkerType)) EndDelay();
    if (!isDelayAcrossGap) RunCheckers();
}

bool CUserSession::IsDelayAcrossGap() const {
    const LockGuard guard(m_stateLock);
    const std::chrono::seconds passed(SecondsBetween(m_delay.lastTick, Now()));
    // An idle delay can have a `lastTick` of 0, which would make the span reach back to 1970, so
    // `active` is tested first.
    return m_delay.active && wd::helpers::UseBetweenReadings(passed).isGap;
}

void CUserSession::CheckForNewDay() {
    const LockGuard guard(m_stateLock);
    if (!m_holder.FollowDay()) return;
    if (!m_enabled) return m_holder.Refresh();

    TraceMessage(Info, "CUserSession: Reporting current day end");
    // The old day is closed before `Refresh` and the new one opened after it, since each report
    // reads the holder's identifier at the moment of sending. The lock is held throughout, so no
    // other thread sees the holder between the two.
    ReportEventIfNotDown(ReportAction::Normal, ReportReason::None, SessionAction::Stopped);
    m_holder.Refresh();
    TraceMessage(Info, "CUserSession: Reporting new day start");
    ReportEventIfNotDown(ReportAction::Normal, ReportReason::None, SessionAction::Started);
}

/// True when the delay has run out. It stays until the lock has been made.
bool CUserSession::AdvanceDelay() {
    const LockGuard guard(m_stateLock);
    if (!m_delay.active) return false;

    const UnixTime now = Now();
    // The subtraction is capped because the count is unsigned. With 30 remaining and 45 seconds
    // passed, 30 are taken and the delay has run out; 10 passed would leave 20. A clock that
    // stepped back takes nothing.
    m_delay.remaining -= std::min(m_delay.remaining, SecondsBetween(m_delay.lastTick, now));
    // Moved even when the clock has stepped back, so that counting goes on from the new time.
    m_delay.lastTick = now;
    return m_delay.remaining == 0;
}

void CUserSession::EndDelay() {
    const LockGuard guard(m_stateLock);
    // The other fields return to their defaults, `lockFailed` among them, so a failure of a later
    // lock is traced again.
    m_delay = {.checkerType = m_delay.checkerType};
}

void CUserSession::RunCheckers() {
    // All verdicts are brought up to date before one is chosen. No lock is held, as a checker may
    // notify and the manager call back into this session.
    for (const auto& checker : m_checkers) checker->SetVerdict(checker->Check());
    if (IsLockPending() || m_monitoring) return;

    // A block that still stands was passed over for a delay or a monitoring mode that has since ended: it has its turn.
    const auto blocks = [](const auto& checker) { return checker->Current().state == CheckerState::Block; };
    // Only the first block in the order of kinds is repeated, since one delay can run at a time.
    if (const auto next = std::ranges::find_if(m_checkers, blocks); next != m_checkers.end()) (*next)->RepeatVerdict();
}

// The state left behind decides how the stop is reported later: a session caught while Connecting
// becomes `Block`, one that was Running becomes `DownPending`. In a state that is already pending
// nothing changes, and `StartDisconnection` accepts the request only if no delay is active.
bool CUserSession::TryDisconnect(CheckerType type, uint32_t delayInSeconds) {
    TraceMessage(Info, "CUserSession: try disconnect session");
    const TransitionGuard guard(*this);
    switch (GetState()) {
        case SessionState::Down: return false;
        case SessionState::Connecting: ChangeState(SessionState::Block, "Block"); break;
        case SessionState::Running: ChangeState(SessionState::DownPending, "DownPending"); break;
        default: break;
    }
    return StartDisconnection(type, delayInSeconds);
}

bool CUserSession::StartDisconnection(CheckerType type, uint32_t delayInSeconds) {
    if (m_delay.active) {
        QOR_TRACE(m_tracer, qor::TraceLevel::Warning)
            << "CUserSession: session already pending disconnection, ignore disconnection for checker: " << type;
        return false;
    }
    // A delay of 0 seconds is due at the next `AdvanceDelay`. The caller holds the transition
    // guard.
    m_delay = {.checkerType = type, .active = true, .lastTick = Now(), .remaining = delayInSeconds};
    QOR_TRACE(m_tracer, qor::TraceLevel::Progress) << "CUserSession: disconnection is started";
    return true;
}

// Only the checker that started the delay can withdraw it, also after the delay has ended, because
// `EndDelay` keeps the type. With the session up and no lock pending there is nothing to undo, and
// the answer is still true.
bool CUserSession::CancelDisconnection(CheckerType type) {
    TraceMessage(Info, "CUserSession: try to cancel disconnection");
    const TransitionGuard guard(*this);
    if (m_delay.checkerType != type) {
        QOR_TRACE(m_tracer, qor::TraceLevel::Progress)
            << "CUserSession: cancel disconnection. Wrong checker type: " << type;
        return false;
    }
    if (IsNotDown() && !IsLockPending()) {
        TraceMessage(Info, "CUserSession: cancel disconnection. Wrong session state : %d", GetState());
        return true;
    }

    // The session runs again before the product is told, so that a message that cannot be queued leaves no lock
    // pending that nothing would carry out or withdraw.
    const bool delayed = std::exchange(m_delay, {}).active;
    // A session that is down loses its delay but must not be set Running by a withdrawal.
    if (IsNotDown()) ChangeState(SessionState::Running, "Running");
    // The product is told only if the delay was still active, not when it had already ended in a
    // lock.
    if (delayed) {
        QOR_TRACE(m_tracer, qor::TraceLevel::Progress)
            << "CUserSession: cancelling disconnection for checker: " << type;
        CReportManager::Instance(m_locator.get()).AddGuiMessage(m_user, Severity::WarningCancelled, type, 0);
    }
    return true;
}

/// The state stays until the logon session is reported stopped, or the block is withdrawn. False when the lock is
/// still due: one that failed is tried again at the next check, until it has been made.
bool CUserSession::Deactivate(CheckerType type) {
    const TransitionGuard guard(*this);
    TraceMessage(Info, "CUserSession: try to deactivate session");
    // True here and below means that nothing is left to lock, so `Check` ends the delay and does
    // not try again.
    if (!IsNotDown()) {
        TraceMessage(Info, "CUserSession: session is already dead");
        return true;
    }
    if (!IsLockPending()) {
        TraceMessage(Error, "CUserSession: deactivate session: Bad session state");
        return true;
    }

    // Recorded before the lock is asked for, so that `ReportDown` can name the checker once the
    // session goes down.
    m_disconnectCheckerType = type;
    if (qor::Failed(m_sessionController->LockSession(m_sessionId))) {
        if (!std::exchange(m_delay.lockFailed, true)) TraceMessage(Error, "CUserSession: Unable to deactivate session");
        return false;
    }
    TraceMessage(Info, "CUserSession: session disconnected");
    return true;
}

// Settings equal to those applied last change nothing, not even the monitoring mode. Without
// `apply` they are not remembered as applied, so a later call with `apply` and the same settings
// still takes full effect.
void CUserSession::SetSettings(const CUserControlSettings& settings, bool apply) {
    TraceMessage(Info, "CUserSession: set settings");
    if (m_appliedSettings == settings) return;

    SetMonitoringMode(false);
    m_checkerSettings = settings;
    for (const auto& checker : m_checkers) checker->SetSettings(settings);
    if (apply) m_appliedSettings = settings;  // before any change that could not be made again
    const bool wasEnabled = std::exchange(m_enabled, settings.bIsEnabled);
    m_askToBlock = settings.m_askToBlock;
    if (!apply || m_enabled == wasEnabled) return;
    // A pending lock is withdrawn before `InnerReset` reports that control has stopped.
    if (!m_enabled) StopControl();
    InnerReset();
}

void CUserSession::SuspendControl() {
    // Forgotten even when control is already off; otherwise the next `SetSettings` with equal
    // settings would return early and leave control off.
    m_appliedSettings.reset();
    if (!std::exchange(m_enabled, false)) return;
    for (const auto& checker : m_checkers) checker->Reset();
    InnerReset();
}

void CUserSession::StopControl() {
    // Cleared before the guard is taken, so that no lock is held if a checker notifies. What is
    // still pending afterwards is withdrawn below, with the type kept in the delay, which
    // therefore matches.
    for (const auto& checker : m_checkers) checker->Clear();
    const TransitionGuard guard(*this);
    if (m_delay.active || IsLockPending()) CancelDisconnection(m_delay.checkerType);
}

// Relies on `m_enabled` having its new value. Switching on refreshes the holder before the start
// is reported; switching off brings the duration up to date before the stop.
void CUserSession::InnerReset() {
    const LockGuard guard(m_stateLock);
    if (m_enabled) {
        m_holder.Refresh();
        TraceMessage(Info, "CUserSession: Inner reset makes report");
        ReportEventIfNotDown(ReportAction::ControlChanged, ReportReason::ControlOn, SessionAction::Started);
    } else {
        m_holder.UpdateDuration();
        ReportEventIfNotDown(ReportAction::ControlChanged, ReportReason::ControlOff, SessionAction::Stopped);
    }
}

void CUserSession::SetContext(const CUserContext& context) {
    TraceMessage(Info, "CUserSession: refresh session duration");
    const LockGuard guard(m_stateLock);
    if (!m_holder.SetContext(context)) return;
    TraceMessage(Info, "CUserSession: session duration %d, outage period start %d", context.DayUsageDuration,
                 context.OutageStartTime);
}

CUserContext CUserSession::GetContext() {
    TraceMessage(Info, "CUserSession: get context");
    const LockGuard guard(m_stateLock);
    const CUserContext context = m_holder.GetContext();
    TraceMessage(Info, "CUserSession: get context session duration: %d, day recorded: %d", context.DayUsageDuration,
                 context.DayRecorded);
    return context;
}

// A session that is down reports nothing, and the caller is not told. Therefore a start is
// reported after the state is set, and a stop before it becomes Down.
void CUserSession::ReportEventIfNotDown(ReportAction action, ReportReason reason, SessionAction sesAction) const {
    TraceMessage(Info, "CUserSession::ReportEventIfNotDown try to report");
    const LockGuard guard(m_stateLock);
    if (!IsNotDown()) return;
    CReportManager::Instance(m_locator.get())
        .SendUserSessionEvent(action, PublishedReasons.Forward(reason), sesAction, m_user, m_holder.GetUuid());
}

bool CUserSession::IsMonitoringMode() const {
    // Read once, so that the trace and the answer agree even if another thread switches the mode.
    const bool isOn = m_monitoring;
    TraceMessage(Info, "CUserSession: is monitoring mode enabled for user %s: %d", m_user, isOn);
    return isOn;
}

void CUserSession::SetMonitoringMode(bool isOn) {
    TraceMessage(Info, "CUserSession: monitoring mode set to %s for user: %s", isOn ? "enabled" : "disabled", m_user);
    m_monitoring = isOn;
}

// Callers hold a `TransitionGuard`.
void CUserSession::ChangeState(SessionState state, const char* name) {
    TraceMessage(Info, "CUserSession: m_sessionState set to %s", name);
    m_holder.SetState(state);
}

bool CUserSession::HasJustStarted() const {
    const LockGuard guard(m_stateLock);
    return IsNotDown() && m_holder.GetStretchStart() == Now();
}

bool CUserSession::IsLockPending() const {
    // One reading serves both comparisons. The state stays pending after the lock has been made,
    // until `Down` or a withdrawal.
    const SessionState state = GetState();
    return state == SessionState::DownPending || state == SessionState::Block;
}

SessionState CUserSession::GetState() const {
    const LockGuard guard(m_stateLock);
    return m_holder.GetState();
}

fc::GUID CUserSession::GetSessionUuid() const {
    const LockGuard guard(m_stateLock);
    return m_holder.GetUuid();
}

uint32_t CUserSession::GetDayUsage() {
    const LockGuard guard(m_stateLock);
    return m_holder.GetDayUsage();
}

uint32_t CUserSession::GetCurrentSessionDuration() {
    const LockGuard guard(m_stateLock);
    return m_holder.GetCurrentSessionDuration();
}

UnixTime CUserSession::GetOutageStartTime() const {
    const LockGuard guard(m_stateLock);
    return m_holder.GetOutageStartTime();
}

void CUserSession::SetOutageStartTime(UnixTime time) {
    const LockGuard guard(m_stateLock);
    m_holder.SetOutageStartTime(time);
}

}  // namespace ComputerControl
