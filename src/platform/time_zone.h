#pragma once

#include <cstdint>
#include <string>

#include "platform/calendar.h"
#include "platform/error.h"

namespace platform {

/// "The second Sunday of March, at 2 o'clock", on the wall clock that is in force before the change.
struct TransitionRule {
    uint16_t month = 0;      ///< 1 is January; 0 when the zone never changes.
    uint16_t dayOfWeek = 0;  ///< 0 is Sunday.
    uint16_t week = 0;       ///< 1 to 4, or `LastWeek`.
    uint16_t hour = 0;       ///< 0 to 24, the end of the day.

    static constexpr uint16_t LastWeek = 5;
};

/// A rule in the form that Windows gives, with the week in `day`. Rules name full hours: one that stands in the last
/// minute of an hour, such as "Saturday 23:59:59.999", means the hour's end, and other minutes are dropped.
TransitionRule ReadTransitionRule(const CalendarTime& rule);

/// One year of the machine's time zone. Biases are minutes: UTC = local time + `bias` + the period's own bias.
struct TimeZoneRules {
    int32_t bias = 0;
    TransitionRule toStandard;
    int32_t standardBias = 0;
    TransitionRule toDaylight;
    int32_t daylightBias = 0;

    bool HasDaylightTime() const { return toDaylight.month != 0; }
};

Error QueryTimeZone(uint16_t year, TimeZoneRules& rules);

/// Moves this process, with every library in it, to a zone such as "Europe/Berlin": the name of a zone file in the
/// folder that the C library reads (TZDIR, or the system's), without "." or ".." parts. Any other name is
/// `InvalidParameter`, and changes nothing. Windows has one zone for the whole machine and answers "not supported".
/// No other thread may be running.
Error SelectTimeZone(const std::string& name);

/// What a `Substitution` puts in the place of `QueryTimeZone`.
class ITimeZone {
public:
    virtual Error Query(uint16_t year, TimeZoneRules& rules) = 0;

protected:
    ~ITimeZone() = default;
};

namespace native {
Error QueryTimeZone(uint16_t year, TimeZoneRules& rules);
}

}  // namespace platform
