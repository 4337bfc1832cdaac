#pragma once

#include <array>

#include "qor/system/datetime/datetime.h"
#include "qor/types/vector.h"

// When, and for how long, an application or the internet may be used. Days count from 0, Sunday; all times are local.

namespace wd::services {

/// The allowed hours of the week; at first, all of them.
class WeekSchedule {
public:
    static constexpr int32_t DaysPerWeek = 7;
    static constexpr uint8_t HoursPerDay = 24;

    struct TimeOfWeek {
        /// Raises `CheckFailedException` for a day or an hour that does not exist.
        TimeOfWeek(int32_t dayOfWeek, uint8_t hour);

        int32_t dayOfWeek;
        uint8_t hour;
    };

    WeekSchedule() { mask_.fill(0xff); }

    static TimeOfWeek GetTimeOfWeek(qor::datetime::DateTime time);

    bool IsActiveTime(TimeOfWeek time) const;
    void SetTimeActivity(TimeOfWeek time, bool active);
    void SetDayActive(int32_t dayOfWeek);

    bool operator==(const WeekSchedule&) const = default;

private:
    std::array<uint8_t, DaysPerWeek * HoursPerDay / 8> mask_;  // a bit an hour, the least significant first
};

/// In seconds. An outage is a compulsory break.
struct DayLimit {
    /// A limit of this or more is none, also on a day of 25 hours.
    static constexpr uint32_t WholeDay = 86'400;

    uint32_t dayOfWeek = 0;
    uint32_t limit = WholeDay;
    uint32_t outageRegularity = 0;  ///< The continuous use after which a break is due.
    uint32_t outageDuration = 0;
    bool outageEnabled = false;

    bool operator==(const DayLimit&) const = default;
};

struct TimeRestriction {
    WeekSchedule schedule;
    qor::Vector<DayLimit> weekLimits;  ///< The first entry of a day holds; a day without one has the defaults.

    bool operator==(const TimeRestriction&) const = default;
};

}  // namespace wd::services
