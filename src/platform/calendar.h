#pragma once

#include <cstdint>
#include <optional>

namespace platform {

inline constexpr int64_t TicksPerSecond = 10'000'000;
inline constexpr int64_t UnixEpochTicks = 116'444'736'000'000'000;

/// A moment of the Gregorian calendar, in no particular zone.
struct CalendarTime {
    uint16_t year = 0;
    uint16_t month = 0;      ///< 1 is January.
    uint16_t dayOfWeek = 0;  ///< 0 is Sunday.
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;

    bool operator==(const CalendarTime&) const = default;
};

/// Ticks of 100 ns since 1601; nothing when a field is out of range. The day of the week is not read.
std::optional<uint64_t> ToTicks(const CalendarTime& time);

/// Nothing when the top bit is set.
std::optional<CalendarTime> ToCalendarTime(uint64_t ticks);

}  // namespace platform
