#pragma once

#include "api/time_restriction.h"

namespace wd::services {

enum class TimeRestrictionResult : uint32_t { Allowed, DayLimitExhausted, OutOfSchedule, BreakDue, InBreak };
enum class TimeRestrictionReason : uint32_t { DayLimit, Schedule, Break };

struct TimeUsage {
    qor::datetime::Duration today{};
    qor::datetime::Duration sinceBreak{};
    qor::datetime::DateTime breakStart;  ///< Not set when no break has been taken.
};

struct TimeEvaluation {
    TimeRestrictionResult result = TimeRestrictionResult::Allowed;
    qor::datetime::Duration remaining{};  ///< 0 unless use is allowed.

    /// The restriction that refuses, or else the one that will end the remaining time.
    TimeRestrictionReason reason = TimeRestrictionReason::DayLimit;

    bool IsAllowed() const { return result == TimeRestrictionResult::Allowed; }
    bool operator==(const TimeEvaluation&) const = default;
};

/// May use go on at `now`, and for how long? Time that reaches midnight is extended by what the next day allows.
/// Raises `TimeSystemError` when local time cannot be told.
TimeEvaluation EvaluateTimeRestriction(const TimeRestriction& restriction, qor::datetime::DateTime now,
                                       const TimeUsage& usage);

/// The length of the break that the day of `at` asks for; zero on a day without breaks.
qor::datetime::Duration BreakDuration(const TimeRestriction& restriction, qor::datetime::DateTime at);

}  // namespace wd::services
