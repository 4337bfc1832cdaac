#include "computer_control/session_state_holder.h"

#include "computer_control/trace.h"

namespace ComputerControl {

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
    BeginStretch(Now());
}

void CSessionStateHolder::UpdateDuration() {
    if (m_state == SessionState::Down) return;
    m_dayUsage += GetCurrentSessionDuration();
    m_stretch = 0;
    BeginStretch(m_lastReading);
}

void CSessionStateHolder::BeginStretch(UnixTime now) {
    if (m_usageDay != Never && IsDayChanged(m_usageDay, now)) m_dayUsage = m_outageStartTime = 0;
    if (m_usageDay == Never || now > m_usageDay) m_usageDay = now;
    m_lastAccountingTime = m_lastReading = now;
    m_stretch = 0;
}

bool CSessionStateHolder::IsFromAnotherDay() const {
    return m_state != SessionState::Down && m_usageDay != Never && IsDayChanged(m_usageDay, Now());
}

uint32_t CSessionStateHolder::GetCurrentSessionDuration() {
    if (m_state == SessionState::Down) return 0;
    const UnixTime now = Now();
    return m_stretch += SecondsBetween(std::exchange(m_lastReading, now), now);
}

void CSessionStateHolder::SetContext(const CUserContext& context) {
    m_dayUsage = context.DayUsageDuration;
    m_outageStartTime = context.OutageStartTime;
    if (m_usageDay == Never || context.DayRecorded > m_usageDay) m_usageDay = context.DayRecorded;
}

}  // namespace ComputerControl
