#pragma once

#include <chrono>
#include <compare>
#include <cstdint>

#include "platform/calendar.h"
#include "qor/rtl/exceptions.h"

namespace qor::datetime {

/// Ticks of 100 ns. The standard durations convert to it: `now + std::chrono::seconds(60)`.
using Duration = std::chrono::duration<int64_t, std::ratio<1, platform::TicksPerSecond>>;

/// A moment in UTC, as ticks since 1601. Moments compare and subtract as signed numbers, so that the unset value,
/// -1, lies before all others. Arithmetic wraps and does not look for the unset value.
class DateTime {
public:
    /// Not set.
    constexpr DateTime() = default;
    constexpr explicit DateTime(uint64_t ticks) : ticks_(ticks) {}

    static constexpr DateTime FromUnixSeconds(int64_t seconds) {
        return DateTime(static_cast<uint64_t>(seconds) * platform::TicksPerSecond + platform::UnixEpochTicks);
    }

    constexpr bool IsSet() const { return *this != DateTime(); }
    constexpr uint64_t Ticks() const { return ticks_; }
    constexpr int64_t SignedTicks() const { return static_cast<int64_t>(ticks_); }

    /// Truncates towards 1970.
    constexpr int64_t ToUnixSeconds() const { return (*this - FromUnixSeconds(0)).count() / platform::TicksPerSecond; }

    constexpr DateTime operator+(Duration duration) const { return DateTime(ticks_ + duration.count()); }
    constexpr DateTime operator-(Duration duration) const { return DateTime(ticks_ - duration.count()); }
    constexpr Duration operator-(DateTime other) const { return Duration(static_cast<int64_t>(ticks_ - other.ticks_)); }

    constexpr bool operator==(const DateTime&) const = default;
    constexpr auto operator<=>(const DateTime& other) const { return SignedTicks() <=> other.SignedTicks(); }

private:
    uint64_t ticks_ = UINT64_MAX;
};

constexpr Duration FromMinutes(int64_t minutes) {
    return std::chrono::minutes(minutes);
}

struct TimeSystemError : SystemException {
    using SystemException::SystemException;
    const char* what() const noexcept override { return "TimeSystemError"; }
};

constexpr bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

/// Month 0 is January; there are no days in any month past 11.
constexpr uint32_t DaysInMonth(uint32_t month, int year) {
    constexpr uint32_t Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month < 12 ? Days[month] + (month == 1 && IsLeapYear(year)) : 0;
}

// What follows raises `TimeSystemError` for a time that has no date, such as the unset one, or when the time zone
// cannot be read.

/// Between ticks and the calendar, with no regard to zones.
DateTime SystemTimeToFileTime(const platform::CalendarTime& time);
platform::CalendarTime FileTimeToSystemTime(DateTime time);

/// What the wall clock shows. Month 1 is January.
struct LocalTime : platform::CalendarTime {
    bool isDaylightTime = false;
};

/// All local parts at the price of one.
LocalTime ToLocalTime(DateTime time);

inline uint32_t GetLocalYear(DateTime time) {
    return ToLocalTime(time).year;
}

/// 0 is January.
inline uint32_t GetLocalMonth(DateTime time) {
    return ToLocalTime(time).month - 1;
}

inline uint32_t GetLocalDayOfMonth(DateTime time) {
    return ToLocalTime(time).day;
}

inline uint32_t GetLocalHour(DateTime time) {
    return ToLocalTime(time).hour;
}

inline uint32_t GetLocalMinute(DateTime time) {
    return ToLocalTime(time).minute;
}

/// 0 is Sunday.
inline uint32_t GetLocalDayOfWeek(DateTime time) {
    return ToLocalTime(time).dayOfWeek;
}

/// The moment at which the wall clock shows `time`: the first, when the clock is set back over it, and the first moment
/// after it, when the clock skips it.
DateTime FromLocalTime(const platform::CalendarTime& time);

/// The first moment of the local day of `time`: its midnight, or where the clock skips midnight, the moment it does.
DateTime LocalDayStart(DateTime time);

}  // namespace qor::datetime
