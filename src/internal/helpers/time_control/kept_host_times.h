#pragma once

#include <chrono>
#include <optional>

#include "api/time_control.h"
#include "internal/helpers/time_control/usage_day.h"
#include "qor/services.h"

namespace wd::helpers {

/// Times of the host's clock that a saved context holds while no control runs it: a logged-off user's computer
/// time, a locked user's applications, a user whom the settings left out.
///
/// A time in host form is a trusted moment only through the product's correction, which may move meanwhile, by hours
/// where the machine's clock was that far off. Kept as they were, such times would then name other moments, and read
/// back a day's start half a day away, on another date. So the correction in force when they were kept is kept
/// beside them, and they are handed on moved by as much as it has moved since. A trusted clock that has gone back
/// further than a change of zone can take the wall clock was wrong when they were kept, and has been put right: they
/// move back with it, as a running control's usage then moves to the date shown. A clock that cannot be read, then
/// or now, moves nothing: the times are handed on as they are.
class KeptHostTimes {
public:
    using DateTime = qor::datetime::DateTime;

    struct Reading {
        std::chrono::seconds correction;  ///< How far the product's correction puts the host's clock.
        DateTime trusted;                 ///< The trusted time, in corrected form.
    };

    /// The clock now; none where the host fails.
    static std::optional<Reading> ReadNow(time_control::IDateTimeProvider& clock,
                                          time_control::ITimeCorrector& corrector) noexcept {
        std::optional<Reading> reading;
        qor::Boundary(nullptr, [&] {
            const DateTime now = qor::Fetch(clock, &time_control::IDateTimeProvider::GetCurrentTime);
            const DateTime trusted = qor::Fetch(corrector, &time_control::ITimeCorrector::FromHostTime, now);
            reading = Reading{std::chrono::duration_cast<std::chrono::seconds>(trusted - now), trusted};
        });
        return reading;
    }

    /// The times are kept from `reading` on.
    void Keep(std::optional<Reading> reading) { kept_ = reading; }

    /// What the kept times move by, read at `now`.
    std::chrono::seconds MoveUnder(std::optional<Reading> now) const {
        if (!kept_ || !now) return std::chrono::seconds(0);
        std::chrono::seconds by = kept_->correction - now->correction;
        if (const auto back = kept_->trusted - now->trusted; back > UsageDay::LongestZoneChange) {
            by -= std::chrono::duration_cast<std::chrono::seconds>(back);
        }
        return by;
    }

    /// `time` moved by `by`, unless it is none.
    static DateTime Moved(DateTime time, std::chrono::seconds by) {
        return time.IsSet() && time != DateTime(0) ? time + by : time;
    }

private:
    std::optional<Reading> kept_;
};

/// A context of application control, read under `correction`: its day's start, and each application's break and
/// grace.
template <class Context>
Context ReadUnder(const KeptHostTimes& kept, const Context& context, std::optional<KeptHostTimes::Reading> now) {
    const std::chrono::seconds by = kept.MoveUnder(now);
    if (by == by.zero()) return context;
    Context moved = context;
    moved.currentDayStartTime = KeptHostTimes::Moved(moved.currentDayStartTime, by);
    for (auto& application : moved.controlledApplicationContexts) {
        application.outageStartTime = KeptHostTimes::Moved(application.outageStartTime, by);
        application.graceEndTime = KeptHostTimes::Moved(application.graceEndTime, by);
    }
    return moved;
}

}  // namespace wd::helpers
