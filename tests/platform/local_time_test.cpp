#include <ctime>

#include <gtest/gtest.h>

#include "platform/substitution.h"
#include "platform/time_zone.h"
#include "qor/system/datetime/datetime.h"
#include "tests/support/time_zone.h"

namespace qor::datetime {
namespace {

using namespace std::chrono_literals;

struct Change {
    const char* zone;
    int64_t moment;  // seconds since 1970
    int hourBefore;
    int hourAfter;
};

constexpr Change ChangesOf2024[] = {
    {"Europe/Berlin", 1'711'846'800, 1, 3},    {"Europe/Berlin", 1'729'990'800, 2, 2},
    {"America/New_York", 1'710'054'000, 1, 3}, {"America/New_York", 1'730'613'600, 1, 1},
    {"Australia/Sydney", 1'712'419'200, 2, 2}, {"Australia/Sydney", 1'728'144'000, 1, 3}};

TEST(LocalTime, FollowsEachChangeOfTheClocks) {
    for (const auto& [zone, moment, hourBefore, hourAfter] : ChangesOf2024) {
        if (!tests::EnterZone(zone)) continue;
        SCOPED_TRACE(testing::Message() << zone << " " << moment);
        const DateTime change = DateTime::FromUnixSeconds(moment);
        const LocalTime before = ToLocalTime(change - 1s), after = ToLocalTime(change);
        EXPECT_EQ(std::tuple(before.hour, before.minute, before.second), std::tuple(hourBefore, 59, 59));
        EXPECT_EQ(std::tuple(after.hour, after.minute, after.dayOfWeek), std::tuple(hourAfter, 0, 0));
        EXPECT_EQ(after.isDaylightTime, hourAfter > hourBefore);
        EXPECT_NE(before.isDaylightTime, after.isDaylightTime);
        EXPECT_EQ(LocalDayStart(change + 12h), change - std::chrono::hours(hourBefore + 1));
#ifndef _WIN32  // the C library of Windows does not know these names
        for (time_t near = moment - 2 * 86400; near < moment + 2 * 86400; near += 1799) {
            const LocalTime ours = ToLocalTime(DateTime::FromUnixSeconds(near));
            const std::tm theirs = *std::localtime(&near);
            EXPECT_EQ(std::tuple(ours.day, ours.hour, ours.minute),
                      std::tuple(theirs.tm_mday, theirs.tm_hour, theirs.tm_min));
        }
#endif
    }
}

struct FixedZone : platform::ITimeZone {
    platform::Error Query(uint16_t, platform::TimeZoneRules& out) override {
        out = rules;
        return error;
    }

    platform::TimeZoneRules rules;
    platform::Error error = platform::error::None;
    platform::Substitution<ITimeZone> substitution{*this};
};

TEST(LocalTime, TakesTheFifthWeekForTheLast) {
    FixedZone zone;
    zone.rules = {.bias = -60, .toStandard = {10, 0, 5, 3}, .toDaylight = {2, 0, 5, 2}, .daylightBias = -60};
    const DateTime lastSunday = SystemTimeToFileTime({.year = 2024, .month = 2, .day = 25, .hour = 1});
    EXPECT_EQ(GetLocalHour(lastSunday - 1s), 1u);
    EXPECT_EQ(GetLocalHour(lastSunday), 3u);

    const DateTime newYear = SystemTimeToFileTime({.year = 2023, .month = 12, .day = 31, .hour = 23, .minute = 30});
    EXPECT_EQ(std::tuple(GetLocalYear(newYear), GetLocalMonth(newYear), GetLocalDayOfMonth(newYear),
                         GetLocalMinute(newYear), GetLocalDayOfWeek(newYear)),
              std::tuple(2024u, 0u, 1u, 30u, 1u));
}

TEST(LocalTime, RaisesWhatItCannotConvert) {
    const auto complaint = [](auto convert) {
        try {
            convert();
        } catch (const TimeSystemError& error) {
            return error.Result() < 0 ? error.Message() : u"";
        }
        return WString();
    };
    EXPECT_TRUE(complaint([] { ToLocalTime({}); }) ==
                u"Cannot convert a file time to system time format: 18446744073709551615");
    EXPECT_TRUE(complaint([] {
                    SystemTimeToFileTime({2023, 2, 0, 29, 1, 2, 3, 4});
                }) == u"Cannot convert system time to file time: 2023-02-29 01:02:03.004");

    FixedZone zone;
    zone.error = platform::error::GeneralFailure;
    EXPECT_TRUE(complaint([] { LocalDayStart(DateTime::FromUnixSeconds(0)); }) == u"Cannot get timezone information");
}

}  // namespace
}  // namespace qor::datetime
