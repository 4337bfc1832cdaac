#pragma once

#include "api/user_sessions.h"
#include "computer_control/events.h"
#include "computer_control/records.h"
#include "computer_control/time_provider.h"

namespace ComputerControl {

class CUserSession;

/// Every kind of checker that a session has, in the order in which they judge.
inline constexpr std::array CheckerTypes{CheckerType::DayLimit, CheckerType::Schedule, CheckerType::Outage};

/// Judges one restriction for the session that owns it, and tells its observers when its verdict changes.
/// The session list's lock guards it.
class CSessionChecker : public CObservedObject {
public:
    CSessionChecker(CUserSession& session, CheckerType type) : m_session(session), m_type(type) {}

    void SetSettings(const CUserControlSettings& settings) { m_schedule = settings.scheduleSettings; }

    /// Withdraws the verdict.
    void Reset() { SetVerdict({}); }

    /// The same without telling anybody.
    void Clear() { m_current = {}; }

    /// The verdict for this moment; none for a session that is down.
    virtual CheckerInfo Check() = 0;

    void SetVerdict(CheckerInfo verdict);

    /// Tells the observers of the standing verdict as if it were new.
    void RepeatVerdict() { SetVerdict(std::exchange(m_current, {})); }

    CUserSession& Session() const { return m_session; }
    CheckerType Type() const { return m_type; }
    CheckerInfo Current() const { return m_current; }
    CheckerState PreviousState() const { return m_previousState; }

protected:
    const DayScheduleSettings& SettingsOf(const std::tm& day) const { return m_schedule.at(day.tm_wday); }

private:
    CUserSession& m_session;
    const CheckerType m_type;
    CheckerInfo m_current;
    CheckerState m_previousState = CheckerState::None;
    WeekScheduleSettings m_schedule;
};

/// The daily allowance.
class CDayLimitChecker : public CSessionChecker {
public:
    explicit CDayLimitChecker(CUserSession& session) : CSessionChecker(session, CheckerType::DayLimit) {}
    CheckerInfo Check() override;

private:
    uint32_t m_dayUsage = 0;
};

/// The allowed periods of the day.
class CScheduleChecker : public CSessionChecker {
public:
    explicit CScheduleChecker(CUserSession& session) : CSessionChecker(session, CheckerType::Schedule) {}
    CheckerInfo Check() override;

private:
    CheckerInfo Evaluate(UnixTime time) const;
};

/// Compulsory breaks.
class COutageLimitChecker : public CSessionChecker {
public:
    COutageLimitChecker(CUserSession& session, qor::objptr_t<wd::computer_control::IUserSessionController> controller)
        : CSessionChecker(session, CheckerType::Outage), m_sessionController(std::move(controller)) {}
    CheckerInfo Check() override;

private:
    bool IsLogonSessionActive() const;

    const qor::objptr_t<wd::computer_control::IUserSessionController> m_sessionController;
    uint32_t m_continuousUse = 0;
};

}  // namespace ComputerControl
