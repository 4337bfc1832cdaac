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

/// On the wall clock. Transitions fall on the full hour.
DateTime GetTransitionTime(uint16_t year, const TransitionRule& rule) {
    const DateTime firstDay = SystemTimeToFileTime({.year = year, .month = rule.month, .day = 1, .hour = rule.hour});
    const int untilWeekday = (rule.dayOfWeek + 7 - FileTimeToSystemTime(firstDay).dayOfWeek) % 7;
    const int daysInMonth = static_cast<int>(DaysInMonth(rule.month - 1, year));

    int daysLater = untilWeekday + 7 * (rule.week - 1);
    while (daysLater >= daysInMonth) daysLater -= 7;
    return firstDay + std::chrono::days(daysLater);
}

/// In the south, daylight time spans the turn of the year.
bool IsInDaylightPeriod(DateTime time, DateTime start, DateTime end) {
    return start <= end ? start <= time && time < end : start <= time || time < end;
}

UtcOffset GetUtcOffset(DateTime time, uint16_t year, Scale scale) {
    const TimeZoneRules zone = GetTimeZoneInformationForYear(year);
    if (!zone.HasDaylightTime()) return {minutes(zone.bias)};

    const minutes standardBias(zone.bias + zone.standardBias), daylightBias(zone.bias + zone.daylightBias);
    DateTime start = GetTransitionTime(year, zone.toDaylight), end = GetTransitionTime(year, zone.toStandard);
    if (scale == Scale::Utc) {
        start = start + standardBias;
        end = end + daylightBias;
    }
    return IsInDaylightPeriod(time, start, end) ? UtcOffset{daylightBias, true} : UtcOffset{standardBias};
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
    return wallClock + GetUtcOffset(wallClock, time.year, Scale::WallClock).bias;
}

DateTime LocalDayStart(DateTime time) {
    const LocalTime local = ToLocalTime(time);
    return FromLocalTime({.year = local.year, .month = local.month, .day = local.day});
}

}  // namespace qor::datetime
