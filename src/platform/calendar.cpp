#include "platform/calendar.h"

#include <chrono>

namespace platform {
namespace {

using namespace std::chrono;

using Ticks = duration<int64_t, std::ratio<1, TicksPerSecond>>;

constexpr int FirstYear = 1601;
constexpr int LastYear = 30827;
constexpr sys_days Epoch = year{FirstYear} / January / 1;

}  // namespace

std::optional<uint64_t> ToTicks(const CalendarTime& time) {
    if (time.year < FirstYear || time.year > LastYear || time.month > 12 || time.day > 31) return std::nullopt;
    if (time.hour > 23 || time.minute > 59 || time.second > 59 || time.milliseconds > 999) return std::nullopt;
    const year_month_day date{year{time.year}, month{time.month}, day{time.day}};
    if (!date.ok()) return std::nullopt;

    const Ticks ticks = sys_days{date} - Epoch + hours{time.hour} + minutes{time.minute} + seconds{time.second} +
                        milliseconds{time.milliseconds};
    return ticks.count();
}

std::optional<CalendarTime> ToCalendarTime(uint64_t ticks) {
    const Ticks sinceEpoch{static_cast<int64_t>(ticks)};
    if (sinceEpoch < Ticks::zero()) return std::nullopt;

    const auto wholeDays = floor<days>(sinceEpoch);
    const year_month_day date{Epoch + wholeDays};
    const hh_mm_ss time{floor<milliseconds>(sinceEpoch - wholeDays)};
    const auto field = [](auto value) { return static_cast<uint16_t>(value); };
    return CalendarTime{.year = field(int{date.year()}),
                        .month = field(unsigned{date.month()}),
                        .dayOfWeek = field(weekday{Epoch + wholeDays}.c_encoding()),
                        .day = field(unsigned{date.day()}),
                        .hour = field(time.hours().count()),
                        .minute = field(time.minutes().count()),
                        .second = field(time.seconds().count()),
                        .milliseconds = field(time.subseconds().count())};
}

}  // namespace platform
