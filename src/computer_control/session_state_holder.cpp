#include "computer_control/session_state_holder.h"

#include "computer_control/trace.h"

namespace ComputerControl {

using Turn = wd::helpers::UsageDay::Turn;

void CSessionStateHolder::SetState(SessionState state) {
    if (m_state == SessionState::Down && state != SessionState::Down) {
        TraceMessage(Info, "CUserSession:CSessionStateHolder: session start, state: %d", state);
        Refresh();
    }
    m_state = state;
}

void CSessionStateHolder::Refresh() {
    TraceMessage(Info, "CUserSession:CSessionStateHolder: session UID is refreshed: ");
    m_uuid = qor::CreateGuid();
    TraceMessage(Info, "CUserSession:CSessionStateHolder: session start time is refreshed: ");
    m_refreshTime = Now();
    BeginStretch(m_refreshTime);
}

void CSessionStateHolder::UpdateDuration() {
    if (m_state == SessionState::Down) return;
    m_dayUsage += GetCurrentSessionDuration();
    m_stretch = 0;
    BeginStretch(m_lastReading);
}

void CSessionStateHolder::BeginStretch(UnixTime now) {
    FollowDay(now);
    m_lastAccountingTime = m_lastReading = now;
    m_stretch = 0;
}

bool CSessionStateHolder::FollowDay() {
    return m_state != SessionState::Down && FollowDay(Now()) == Turn::NewDay;
}

Turn CSessionStateHolder::FollowDay(UnixTime now) {
    const Turn turn = m_day.Follow(ToLocalCalendarTime(now));
    if (turn == Turn::NewDay) {
        if (m_usageDay != Never) TraceMessage(Info, "IsDayChanged: different days of week");
        m_dayUsage = m_outageStartTime = 0;
    }
    if (turn == Turn::Corrected)
        TraceMessage(Info, "CUserSession: the clock has been put back: the usage moves to today");
    if (turn != Turn::Same || m_usageDay == Never || now > m_usageDay) m_usageDay = now;
    return turn;
}

/// A gap between two readings is sleep or a clock put forward, and not counted.
uint32_t CSessionStateHolder::GetCurrentSessionDuration() {
    if (m_state == SessionState::Down) return 0;
    const UnixTime now = Now();
    const std::chrono::seconds passed(static_cast<int32_t>(now - std::exchange(m_lastReading, now)));
    const auto [use, isGap] = wd::helpers::UseBetweenReadings(passed);
    if (isGap) {
        TraceMessage(Info,
                     "CUserSession: no use counted in the %d s since the last reading: the machine slept, or "
                     "the clock was put forward",
                     static_cast<int32_t>(passed.count()));
    }
    return m_stretch += static_cast<uint32_t>(use.count());
}

bool CSessionStateHolder::SetContext(const CUserContext& context) {
    wd::helpers::UsageDay recorded(ToLocalCalendarTime(context.DayRecorded));
    const UnixTime now = Now();
    const Turn turn = recorded.Follow(ToLocalCalendarTime(now));
    if (turn == Turn::NewDay) return false;

    m_dayUsage = context.DayUsageDuration;
    m_outageStartTime = context.OutageStartTime;
    m_day = recorded;
    if (turn == Turn::Corrected) {
        m_usageDay = now;
    } else if (m_usageDay == Never || context.DayRecorded > m_usageDay) {
        m_usageDay = context.DayRecorded;
    }
    return true;
}

}  // namespace ComputerControl
