#include "computer_control/session_state_holder.h"

#include "computer_control/trace.h"

namespace ComputerControl {

using Turn = wd::helpers::UsageDay::Turn;
using Instant = wd::helpers::UsageDay::Instant;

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
    const bool hadDay = m_day.IsSet();
    const Turn turn = m_day.Follow(Instant(std::chrono::seconds(now)), WallClock());
    if (turn == Turn::NewDay) {
        if (hadDay) TraceMessage(Info, "IsDayChanged: different days of week");
        m_dayUsage = m_outageStartTime = 0;
    }
    if (turn == Turn::Corrected)
        TraceMessage(Info, "CUserSession: the clock has been put back: the usage moves to today");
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

CUserContext CSessionStateHolder::GetContext() {
    const UnixTime dayStart = m_day.IsSet() ? static_cast<UnixTime>(m_day.Start().time_since_epoch().count()) : 0;
    return {GetDayUsage(), m_outageStartTime, dayStart};
}

bool CSessionStateHolder::SetContext(const CUserContext& context) {
    wd::helpers::UsageDay recorded(RecordedDayStart(context.DayRecorded));
    if (recorded.Follow(Instant(std::chrono::seconds(Now())), WallClock()) == Turn::NewDay) return false;

    m_dayUsage = context.DayUsageDuration;
    m_outageStartTime = context.OutageStartTime;
    m_day = recorded;
    return true;
}

/// A record written before it held the start of its day held a reading of the clock on that day. A day starts at a
/// whole quarter of an hour in every zone, and a reading seldom does: one that does not stands for the start of its
/// date in the zone in force, as the record meant it.
Instant CSessionStateHolder::RecordedDayStart(UnixTime recorded) {
    const Instant moment{std::chrono::seconds(recorded)};
    const platform::CalendarTime shown = ToLocalCalendarTime(recorded);
    if (shown.second == 0 && shown.minute % 15 == 0) return moment;
    return wd::helpers::UsageDay::DayStart(moment, WallClock());
}

wd::helpers::WallClock CSessionStateHolder::WallClock() {
    return [](Instant time) { return ToLocalCalendarTime(static_cast<UnixTime>(time.time_since_epoch().count())); };
}

}  // namespace ComputerControl
