#include "computer_control/session_state_holder.h"

#include <algorithm>
#include <optional>

#include "computer_control/trace.h"

namespace ComputerControl {

using Turn = wd::helpers::UsageDay::Turn;
using Instant = wd::helpers::UsageDay::Instant;

namespace {

UnixTime ToUnixTime(Instant moment) {
    return static_cast<UnixTime>(moment.time_since_epoch().count());
}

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
    if (m_day.IsSet()) before = m_lastAccountingTime != Never ? m_lastAccountingTime : ToUnixTime(m_day.Start());
    const Turn turn = m_day.Follow(Instant(std::chrono::seconds(now)), WallClock());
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
    const UnixTime dayStart = m_day.IsSet() ? ToUnixTime(m_day.Start()) : 0;
    return {GetDayUsage(), m_outageStartTime, dayStart};
}

bool CSessionStateHolder::SetContext(const CUserContext& context) {
    wd::helpers::UsageDay recorded(RecordedDayStart(context.DayRecorded));
    if (const UnixTime now = Now(); recorded.Follow(Instant(std::chrono::seconds(now)), WallClock()) == Turn::NewDay) {
        TraceDayChange(context.DayRecorded, now);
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

namespace {

/// Whether `moment` lies within `leeway` of the first moment of a date at some offset from UTC that a zone has: a
/// whole hour of UTC, or the midnight of a zone half or a quarter of an hour off one.
bool IsMidnightOfSomeZone(UnixTime moment, std::chrono::seconds leeway) {
    constexpr int32_t SecondsPerHour = 60 * 60;
    constexpr int32_t OddOffsets[] = {-570, -270, -210, -150, 210, 270, 330, 345,
                                      390,  510,  525,  570,  630, 690, 765, 825};  // minutes east
    const int32_t second = static_cast<int32_t>(moment % SecondsPerDay);
    const auto near = [&](int32_t sinceMidnight, int32_t period) {
        const int32_t after = (sinceMidnight % period + period) % period;
        return std::min(after, period - after) <= leeway.count();
    };
    return near(second, SecondsPerHour) ||
           std::ranges::any_of(OddOffsets, [&](int32_t offset) { return near(second + offset * 60, SecondsPerDay); });
}

/// The moment as the product's correction reads it: the wall clock shows the corrected moment in the zone in force.
UnixTime Corrected(Instant moment, const wd::helpers::WallClock& wall) {
    const auto correction =
        wd::helpers::Shown(wall, moment) - wd::helpers::Shown(wd::helpers::LocalWallClock(), moment);
    return ToUnixTime(moment + correction);
}

}  // namespace

/// A record holds the first moment of its day, as the zone in force then showed it, by the host's clock. One written
/// before held a reading of the clock on that day, which stands for the start of its date in the zone in force. A
/// record that reads as a first moment of a date in the zone and correction in force is a day's start either way, as
/// is one that the correction has moved since by less than an hour. One that is, as corrected, within the drift of
/// the correction from the midnight of some other zone is taken for a day begun there, before the zone moved, so that
/// a move and a restart give no fresh day; a reading that falls near such a moment is taken for one too. Any other is
/// a reading.
Instant CSessionStateHolder::RecordedDayStart(UnixTime recorded) {
    // As the product runs, its correction drifts by seconds; a record further than this from every zone's midnight,
    // as corrected, was written as no day's start.
    constexpr std::chrono::minutes CorrectionDrift{5};
    const Instant moment{std::chrono::seconds(recorded)};
    const auto wall = WallClock();
    if (wd::helpers::UsageDay::ReadsAsADayStart(moment, wall) ||
        IsMidnightOfSomeZone(Corrected(moment, wall), CorrectionDrift))
        return moment;
    return wd::helpers::UsageDay::DayStart(moment, wall).value_or(moment);
}

wd::helpers::WallClock CSessionStateHolder::WallClock() {
    return [](Instant time) { return ToLocalCalendarTime(static_cast<UnixTime>(time.time_since_epoch().count())); };
}

}  // namespace ComputerControl
