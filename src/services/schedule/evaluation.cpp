#include "services/schedule/evaluation.h"

#include <algorithm>

#include "internal/helpers/time_control/usage_day.h"

namespace wd::services {
namespace {

using namespace std::chrono_literals;
using qor::datetime::DateTime;
using qor::datetime::Duration;
using Reason = TimeRestrictionReason;
using Result = TimeRestrictionResult;

constexpr Duration Unlimited = std::chrono::seconds(INT32_MAX);

/// A moment with its local parts, which are too dear to compute for every rule.
struct LocalMoment {
    explicit LocalMoment(DateTime time)
        : time(time),
          local(qor::datetime::ToLocalTime(time)),
          dayStart(qor::datetime::FromLocalTime({.year = local.year, .month = local.month, .day = local.day})),
          nextDayStart(qor::datetime::LocalDayStart(dayStart + 36h)) {}

    Duration DayLength() const { return nextDayStart - dayStart; }

    DateTime time;
    qor::datetime::LocalTime local;
    DateTime dayStart;
    DateTime nextDayStart;
};

Duration Seconds(uint32_t setting) {
    return std::chrono::seconds(static_cast<int32_t>(setting));
}

DayLimit FindDayLimit(const TimeRestriction& restriction, uint32_t dayOfWeek) {
    const auto found = std::ranges::find(restriction.weekLimits, dayOfWeek, &DayLimit::dayOfWeek);
    return found == restriction.weekLimits.end() ? DayLimit{.dayOfWeek = dayOfWeek} : *found;
}

TimeEvaluation GetRemainingUntilBreak(const DayLimit& day, DateTime now, const TimeUsage& usage) {
    if (!day.outageEnabled) return {Result::Allowed, Unlimited, Reason::Break};
    if (usage.sinceBreak >= Seconds(day.outageRegularity)) return {Result::BreakDue, {}, Reason::Break};
    if (usage.breakStart.IsSet() && helpers::IsInBreak(now - usage.breakStart, Seconds(day.outageDuration))) {
        return {Result::InBreak, {}, Reason::Break};
    }
    return {Result::Allowed, Seconds(day.outageRegularity) - usage.sinceBreak, Reason::Break};
}

/// A limit of a whole day is none, even on a day of 25 hours.
TimeEvaluation GetRemainingDayLimit(const DayLimit& day, const LocalMoment& now, Duration usedToday) {
    if (day.limit >= DayLimit::WholeDay) return {Result::Allowed, Unlimited, Reason::DayLimit};
    const Duration cap = std::min(Seconds(day.limit), now.DayLength());
    if (usedToday >= cap) return {Result::DayLimitExhausted, {}, Reason::DayLimit};
    return {Result::Allowed, cap - usedToday, Reason::DayLimit};
}

/// Counts to midnight; from the last hour of a day, to the midnight after. Seconds are ignored.
TimeEvaluation GetRemainingActiveTime(const WeekSchedule& schedule, const LocalMoment& now) {
    const int32_t today = now.local.dayOfWeek;
    const auto hour = static_cast<uint8_t>(now.local.hour);
    if (!schedule.IsActiveTime({today, hour})) return {Result::OutOfSchedule, {}, Reason::Schedule};

    Duration remaining = 1h - std::chrono::minutes(now.local.minute);
    const bool isLastHour = hour + 1 == WeekSchedule::HoursPerDay;
    if (!isLastHour && now.DayLength() == 24h) {
        for (uint8_t next = hour + 1; next < WeekSchedule::HoursPerDay && schedule.IsActiveTime({today, next});
             ++next) {
            remaining += 1h;
        }
    } else {
        // An hour may be missing or come twice, so the clock is asked for each.
        const int32_t lastDay = isLastHour ? (today + 1) % WeekSchedule::DaysPerWeek : today;
        for (;; remaining += 1h) {
            const auto next = WeekSchedule::GetTimeOfWeek(now.time + remaining);
            if ((next.dayOfWeek != today && next.dayOfWeek != lastDay) || !schedule.IsActiveTime(next)) break;
        }
    }
    return {Result::Allowed, remaining, Reason::Schedule};
}

/// The first rule that refuses; else the one that leaves least, the earlier on a tie.
TimeEvaluation EvaluateTimeRestrictionForDay(const TimeRestriction& restriction, const LocalMoment& now,
                                             const TimeUsage& usage) {
    const DayLimit day = FindDayLimit(restriction, now.local.dayOfWeek);
    const TimeEvaluation rules[] = {GetRemainingUntilBreak(day, now.time, usage),
                                    GetRemainingDayLimit(day, now, usage.today),
                                    GetRemainingActiveTime(restriction.schedule, now)};
    const auto refusal = std::ranges::find_if_not(rules, &TimeEvaluation::IsAllowed);
    return refusal != std::end(rules) ? *refusal : *std::ranges::min_element(rules, {}, &TimeEvaluation::remaining);
}

}  // namespace

TimeEvaluation EvaluateTimeRestriction(const TimeRestriction& restriction, DateTime now, const TimeUsage& usage) {
    const LocalMoment moment(now);
    const TimeEvaluation today = EvaluateTimeRestrictionForDay(restriction, moment, usage);
    if (!today.IsAllowed() || now + today.remaining < moment.nextDayStart) return today;

    const TimeEvaluation tomorrow =
        EvaluateTimeRestrictionForDay(restriction, LocalMoment(moment.nextDayStart),
                                      {.sinceBreak = usage.sinceBreak, .breakStart = usage.breakStart});
    return {Result::Allowed, today.remaining + tomorrow.remaining, tomorrow.reason};
}

Duration BreakDuration(const TimeRestriction& restriction, DateTime at) {
    const DayLimit day = FindDayLimit(restriction, qor::datetime::ToLocalTime(at).dayOfWeek);
    return day.outageEnabled ? Seconds(day.outageDuration) : Duration();
}

}  // namespace wd::services
