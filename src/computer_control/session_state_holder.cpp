#include "computer_control/session_state_holder.h"

#include <algorithm>
#include <optional>

#include "computer_control/trace.h"

namespace ComputerControl {

using Turn = wd::helpers::UsageDay::Turn;
using Instant = wd::helpers::UsageDay::Instant;

namespace {

/// Traces why a day has begun between the moments `before` and `now`: a full day lies between them, or they show
/// different dates.
void TraceDayChange(UnixTime before, UnixTime now) {
    const int64_t apart = static_cast<int64_t>(now) - before;
    if (apart > SecondsPerDay || apart < -SecondsPerDay) {
        TraceMessage(Info, "IsDayChanged: 24 hours difference, first: %d, second: %d", before, now);
    } else {
        TraceMessage(Info, "IsDayChanged: different days of week");
    }
}

}  // namespace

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
    m_dayUsage = GetDayUsage();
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
    // The first day of all begins with no trace.
    std::optional<UnixTime> before;
    if (m_day.IsSet()) before = m_lastAccountingTime != Never ? m_lastAccountingTime : ToHostTime(m_day.Start());
    const Turn turn = m_day.Follow(Corrected(now), wd::helpers::LocalWallClock());
    if (turn == Turn::NewDay) {
        if (before) TraceDayChange(*before, now);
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
    const UnixTime dayStart = m_day.IsSet() ? ToHostTime(m_day.Start()) : 0;
    return {GetDayUsage(), m_outageStartTime, dayStart};
}

/// A record holds the moment at which its day's allowance began, by the host's clock. One written before held a
/// reading of the clock on that day. The two cannot be told apart: a correction that has moved since the record was
/// written moves a day's start to any time of day. So each is read as a day's start, which gives the less time: a
/// reading counts on its own date, and from noon on, on the next date too.
bool CSessionStateHolder::SetContext(const CUserContext& context) {
    wd::helpers::UsageDay recorded(Corrected(context.DayRecorded));
    if (const UnixTime now = Now(); recorded.Follow(Corrected(now), wd::helpers::LocalWallClock()) == Turn::NewDay) {
        TraceDayChange(context.DayRecorded, now);
        // The day after the recorded one begins where the rule has it begin, unless the session's own began later.
        if (!m_day.IsSet() || m_day.Start() < recorded.Start()) {
            m_day = recorded;
            m_dayUsage = m_outageStartTime = 0;
        }
        return false;
    }

    const auto [used, isImpossible] = wd::helpers::ReadStoredUsage(context.DayUsageDuration);
    if (isImpossible) {
        TraceMessage(Error, "CUserSession: a stored usage of %s s is more than a day holds: the day is spent",
                     std::to_string(context.DayUsageDuration));
    }
    m_dayUsage = wd::helpers::ToStoredSeconds(used);
    m_outageStartTime = context.OutageStartTime;
    m_day = recorded;
    return true;
}

/// Days are kept in the product's corrected form, so that a clock set and taken back by the correction moves none.
Instant CSessionStateHolder::Corrected(UnixTime time) {
    return Instant(std::chrono::seconds(FromHostTime(time)));
}

UnixTime CSessionStateHolder::ToHostTime(Instant corrected) {
    return ComputerControl::ToHostTime(corrected.time_since_epoch().count());
}

}  // namespace ComputerControl
