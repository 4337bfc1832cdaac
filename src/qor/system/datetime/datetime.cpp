#include "qor/system/datetime/datetime.h"

#include "platform/time_zone.h"
#include "qor/text/format.h"

namespace qor::datetime {
namespace {

using platform::CalendarTime;
using platform::TimeZoneRules;
using platform::TransitionRule;
using std::chrono::minutes;

enum class Scale { Utc, WallClock };

struct UtcOffset {
    minutes bias;  // UTC = local time + bias
    bool isDaylightTime = false;
};

WString WithCalendarTime(WString text, const CalendarTime& time) {
    const auto append = [&](const char16_t* separator, uint16_t value, uint32_t width) {
        FormatInteger(text += separator, value, {.width = width, .fill = '0'});
    };
    append(u"", time.year, 4);
    append(u"-", time.month, 2);
    append(u"-", time.day, 2);
    append(u" ", time.hour, 2);
    append(u":", time.minute, 2);
    append(u":", time.second, 2);
    append(u".", time.milliseconds, 3);
    return text;
}

TimeZoneRules GetTimeZoneInformationForYear(uint16_t year) {
    TimeZoneRules zone;
    const platform::Error error = platform::QueryTimeZone(year, zone);
    if (error) throw TimeSystemError(ResultFromWin32Error(error), u"Cannot get timezone information");
    return zone;
}

/// On the wall clock. Transitions fall on the full hour; hour 24 is the end of the day.
DateTime GetTransitionTime(uint16_t year, const TransitionRule& rule) {
    const DateTime firstDay = SystemTimeToFileTime({.year = year, .month = rule.month, .day = 1});
    const int untilWeekday = (rule.dayOfWeek + 7 - FileTimeToSystemTime(firstDay).dayOfWeek) % 7;
    const int daysInMonth = static_cast<int>(DaysInMonth(rule.month - 1, year));

    int daysLater = untilWeekday + 7 * (rule.week - 1);
    while (daysLater >= daysInMonth) daysLater -= 7;
    return firstDay + std::chrono::days(daysLater) + std::chrono::hours(rule.hour);
}

/// In the south, daylight time spans the turn of the year.
bool IsInDaylightPeriod(DateTime time, DateTime start, DateTime end) {
    return start <= end ? start <= time && time < end : start <= time || time < end;
}

/// One change of the clock, on the wall clock in force before it.
struct Change {
    DateTime wallClock;
    minutes before, after;

    DateTime Moment() const { return wallClock + before; }

    /// When the clock moves forward, the wall times that it skips never occur.
    bool Skips(DateTime time) const { return wallClock <= time && time < wallClock + (before - after); }
};

/// A year's two changes, as its rule gives them.
struct Year {
    Year(uint16_t year, const TimeZoneRules& zone)
        : standardBias(zone.bias + zone.standardBias),
          daylightBias(zone.bias + zone.daylightBias),
          toDaylight{GetTransitionTime(year, zone.toDaylight), standardBias, daylightBias},
          toStandard{GetTransitionTime(year, zone.toStandard), daylightBias, standardBias} {}

    UtcOffset OffsetAt(DateTime time, Scale scale) const {
        const bool isDaylight = scale == Scale::Utc
                                    ? IsInDaylightPeriod(time, toDaylight.Moment(), toStandard.Moment())
                                    : IsInDaylightPeriod(time, toDaylight.wallClock, toStandard.wallClock);
        return isDaylight ? UtcOffset{daylightBias, true} : UtcOffset{standardBias};
    }

    minutes standardBias, daylightBias;
    Change toDaylight, toStandard;
};

UtcOffset GetUtcOffset(DateTime time, uint16_t year, Scale scale) {
    const TimeZoneRules zone = GetTimeZoneInformationForYear(year);
    if (!zone.HasDaylightTime()) return {minutes(zone.bias)};
    return Year(year, zone).OffsetAt(time, scale);
}

}  // namespace

DateTime SystemTimeToFileTime(const CalendarTime& time) {
    if (const auto ticks = platform::ToTicks(time)) return DateTime(*ticks);
    throw TimeSystemError(result::InvalidArgument,
                          WithCalendarTime(u"Cannot convert system time to file time: ", time));
}

CalendarTime FileTimeToSystemTime(DateTime time) {
    if (const auto parts = platform::ToCalendarTime(time.Ticks())) return *parts;
    WString message = u"Cannot convert a file time to system time format: ";
    FormatInteger(message, time.Ticks());
    throw TimeSystemError(result::InvalidArgument, std::move(message));
}

LocalTime ToLocalTime(DateTime time) {
    const UtcOffset offset = GetUtcOffset(time, FileTimeToSystemTime(time).year, Scale::Utc);
    return {FileTimeToSystemTime(time - offset.bias), offset.isDaylightTime};
}

DateTime FromLocalTime(const CalendarTime& time) {
    const DateTime wallClock = SystemTimeToFileTime(time);
    const TimeZoneRules zone = GetTimeZoneInformationForYear(time.year);
    if (!zone.HasDaylightTime()) return wallClock + minutes(zone.bias);

    // A wall time that the clock skips stands for the first moment after it: the change itself. A change at the
    // first moment of the year moves no clock; it tells in which period the year begins.
    const Year year(time.year, zone);
    const DateTime yearStart = SystemTimeToFileTime({.year = time.year, .month = 1, .day = 1});
    for (const Change& change : {year.toDaylight, year.toStandard}) {
        if (change.wallClock != yearStart && change.Skips(wallClock)) return change.Moment();
    }
    return wallClock + year.OffsetAt(wallClock, Scale::WallClock).bias;
}

DateTime LocalDayStart(DateTime time) {
    const LocalTime local = ToLocalTime(time);
    return FromLocalTime({.year = local.year, .month = local.month, .day = local.day});
}

}  // namespace qor::datetime
