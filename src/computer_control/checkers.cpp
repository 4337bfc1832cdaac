#include "computer_control/checkers.h"

#include "computer_control/trace.h"
#include "computer_control/user_session.h"
#include "internal/helpers/time_control/usage_day.h"
#include "qor/rtl/scope_exit.h"

namespace ComputerControl {
namespace {

constexpr int32_t WarningPeriod = 300;
constexpr int32_t LockDelay = 60;

constexpr CheckerInfo Block{CheckerState::Block, LockDelay};

CheckerInfo Warning(uint32_t secondsLeft) {
    return {CheckerState::Warning, secondsLeft};
}

/// Stored and counted seconds are compared without a sum that could wrap.
int64_t Wide(uint32_t seconds) {
    return seconds;
}

}  // namespace

void CSessionChecker::SetVerdict(CheckerInfo verdict) {
    const CheckerInfo before = std::exchange(m_current, verdict);
    if (verdict.state == before.state) return;
    m_previousState = before.state;

    // Only changes are acted on, so one that could not be handled must be a change again at the next check.
    qor::ScopeExit takeBack([&] { m_current = before; });
    Notify(CBaseEvent(this));
    takeBack.Dismiss();
}

CheckerInfo CDayLimitChecker::Check() {
    TraceMessage(Info, "CDayLimitChecker: perfoming checking. Session duration: %d", m_dayUsage);
    if (!Session().IsNotDown()) return {};

    TraceMessage(Info, "CDayLimitChecker: refresh session duration");
    m_dayUsage = Session().GetDayUsage();
    const DayScheduleSettings& day = SettingsOf(ToLocalTime(Now()));
    if (!day.useDayLimit) return {};

    // The delay before the lock is the last minute of the allowance.
    if (Wide(day.dayLimitInSeconds) < Wide(m_dayUsage) + LockDelay) return Block;
    const uint32_t left = day.dayLimitInSeconds - m_dayUsage;
    return left < WarningPeriod ? Warning(left) : CheckerInfo{};
}

CheckerInfo CScheduleChecker::Check() {
    TraceMessage(Info, "CScheduleChecker: perfoming checking");
    if (Session().IsNotDown()) return Evaluate(Now());
    TraceMessage(Info, "CScheduleChecker: failed to get computer control session state");
    return {};
}

CheckerInfo CScheduleChecker::Evaluate(UnixTime time) const {
    const std::tm local = ToLocalTime(time);
    const int32_t timeOfDay = local.tm_sec + 60 * (local.tm_min + 60 * local.tm_hour);
    TraceMessage(Info, "CScheduleChecker: checking time %d.%d.%d %d:%d:%d, converted: %d", local.tm_mday, local.tm_mon,
                 local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, timeOfDay);
    const DayScheduleSettings& day = SettingsOf(local);
    if (!day.usePeriods) return {};

    const auto goesOnTomorrow = [&] { return Evaluate(time + WarningPeriod + 1).state == CheckerState::None; };
    bool isAllowed = false;
    for (const auto& [from, to] : day.periodsList) {
        TraceMessage(Info, "CScheduleChecker: checking interval from %d to %d", from, to);
        if (timeOfDay < from || timeOfDay > to) continue;
        isAllowed = true;
        const int32_t left = to - timeOfDay;
        if (left <= WarningPeriod && !(to == SecondsPerDay && goesOnTomorrow())) return Warning(left);
    }
    return isAllowed ? CheckerInfo{} : Block;
}

CheckerInfo COutageLimitChecker::Check() {
    TraceMessage(Info, "COutageLimitChecker: perfoming checking. Current session duration %d", m_continuousUse);
    if (!Session().IsNotDown() || !IsLogonSessionActive()) return {};

    const UnixTime outageStart = Session().GetOutageStartTime();
    m_continuousUse = Session().GetCurrentSessionDuration();
    TraceMessage(Info,
                 "COutageLimitChecker: refresh session duration outageStartTime %d, currentSessionTimeDuration %d",
                 outageStart, m_continuousUse);

    const UnixTime now = Now();
    const DayScheduleSettings& day = SettingsOf(ToLocalTime(now));
    TraceMessage(Info, "COutageLimitChecker: outageRegularityInSeconds %d, outageDurationInSeconds %d, currentTime %d",
                 day.outageRegularityInSeconds, day.outageDurationInSeconds, now);
    if (!day.useOutage) return {};

    // The start moves on with every check, so the break counts from the last one before the session went down.
    if (Wide(day.outageRegularityInSeconds) <= Wide(m_continuousUse)) {
        Session().SetOutageStartTime(now);
        TraceMessage(Info, "COutageLimitChecker: outage start");
        return Block;
    }
    // The break holds up to and with its last second.
    const std::chrono::seconds sinceBreakStart(Wide(now) - Wide(outageStart));
    if (wd::helpers::IsInBreak(sinceBreakStart, std::chrono::seconds(Wide(day.outageDurationInSeconds) + 1))) {
        TraceMessage(Info, "COutageLimitChecker: inside outage period");
        return Block;
    }
    const uint32_t left = day.outageRegularityInSeconds - m_continuousUse;
    return left <= WarningPeriod ? Warning(left) : CheckerInfo{};
}

bool COutageLimitChecker::IsLogonSessionActive() const {
    bool isInactive = true;
    return qor::Succeeded(m_sessionController->GetSessionState(Session().GetSessionId(), &isInactive)) && !isInactive;
}

}  // namespace ComputerControl
