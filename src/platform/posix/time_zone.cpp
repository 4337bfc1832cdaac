#include "platform/time_zone.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include <unistd.h>

// The C library has no rules to show, only local times. The rules are found by watching the clocks change.

namespace platform {
namespace {

constexpr time_t Day = 24 * 60 * 60;
constexpr time_t Week = 7 * Day;

long UtcOffset(time_t moment) {
    tm local{};
    localtime_r(&moment, &local);
    return local.tm_gmtoff;
}

time_t StartOfYear(int year) {
    tm start{.tm_mday = 1, .tm_year = year - 1900};
    return timegm(&start);
}

/// The first moment in (`before`, `after`] with another offset than `before` has.
time_t FindChange(time_t before, time_t after) {
    const long offset = UtcOffset(before);
    while (after - before > 1) {
        const time_t middle = before + (after - before) / 2;
        (UtcOffset(middle) == offset ? before : after) = middle;
    }
    return after;
}

TransitionRule RuleOfChange(time_t moment) {
    const time_t wallClock = moment + UtcOffset(moment - 1);
    tm local{};
    gmtime_r(&wallClock, &local);
    return {.month = static_cast<uint16_t>(local.tm_mon + 1),
            .dayOfWeek = static_cast<uint16_t>(local.tm_wday),
            .week = static_cast<uint16_t>((local.tm_mday - 1) / 7 + 1),
            .hour = static_cast<uint16_t>(local.tm_hour)};
}

TimeZoneRules DeriveRules(uint16_t year) {
    tzset();
    const time_t end = StartOfYear(year + 1);
    time_t forward = 0, back = 0;
    for (time_t moment = StartOfYear(year); moment + Week < end; moment += Week) {
        const long change = UtcOffset(moment + Week) - UtcOffset(moment);
        if (change != 0) (change > 0 ? forward : back) = FindChange(moment, moment + Week);
    }

    const auto biasAt = [](time_t moment) { return static_cast<int32_t>(-UtcOffset(moment) / 60); };
    if (!forward || !back) return {.bias = biasAt(end - Day)};
    return {.bias = biasAt(back),
            .toStandard = RuleOfChange(back),
            .toDaylight = RuleOfChange(forward),
            .daylightBias = biasAt(forward) - biasAt(back)};
}

}  // namespace

Error native::QueryTimeZone(uint16_t year, TimeZoneRules& rules) {
    // One for each thread, so that it needs no lock; without a destructor, so that the library can still unload.
    thread_local struct {
        char zone[64];
        uint16_t year;
        TimeZoneRules rules;
    } last{};

    const char* zone = std::getenv("TZ");
    if (!zone) zone = ":";
    if (last.year != year || std::strcmp(last.zone, zone) != 0) {
        last.rules = DeriveRules(year);
        last.year = year;
        std::strncpy(last.zone, zone, sizeof last.zone - 1);
    }
    rules = last.rules;
    return error::None;
}

Error SelectTimeZone(const std::string& name) {
    // The C library would silently take an unknown zone for UTC.
    if (name.empty() || access(("/usr/share/zoneinfo/" + name).c_str(), R_OK) != 0) return error::InvalidParameter;
    if (setenv("TZ", name.c_str(), 1) != 0) return error::GeneralFailure;
    tzset();
    return error::None;
}

}  // namespace platform
