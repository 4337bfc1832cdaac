/*
 * Checks the conversion between moments and local time, and the search for the start of a local
 * day, around changes of the clocks. Some cases enter a named zone through tests::EnterZone and
 * are passed over where that fails; others create a FixedZone, which answers with rules or an
 * error written in the test. Two rules run through the cases: a local time shown twice converts to
 * its first showing, and a skipped one converts to the moment of the change.
 */
#include <ctime>

#include <gtest/gtest.h>

#include "platform/substitution.h"
#include "platform/time_zone.h"
#include "qor/system/datetime/datetime.h"
#include "tests/support/time_zone.h"

namespace qor::datetime {

// GoogleTest finds this through the namespace of the argument, so it has to stand outside the
// unnamed namespace below.
void PrintTo(DateTime time, std::ostream* out) {
    *out << time.ToUnixSeconds() << " s";
}

namespace {

using namespace std::chrono_literals;
using platform::CalendarTime;

// `hourBefore` is the hour shown in the last second before `moment`, `hourAfter` the one shown at
// it. Berlin's 1 and 3 mean that 01:59:59 is followed by 03:00:00; its 2 and 2 mean that 02:59:59
// is followed by 02:00:00.
struct Change {
    const char* zone;
    int64_t moment;  // seconds since 1970
    int hourBefore;
    int hourAfter;
};

// The test expects each of these moments to fall on a Sunday, at a full hour.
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
        // Only a step forward raises the hour; a step back shows the same hour again, so the two
        // are equal.
        EXPECT_EQ(after.isDaylightTime, hourAfter > hourBefore);
        EXPECT_NE(before.isDaylightTime, after.isDaylightTime);
        // The day is `hourBefore` + 1 hours old at the change, however long it lasts in all. In
        // Berlin that is 2 hours in March and 3 in October.
        EXPECT_EQ(LocalDayStart(change + 12h), change - std::chrono::hours(hourBefore + 1));
#ifndef _WIN32  // the C library of Windows does not know these names
        // The step is a second short of half an hour, so the samples slowly drift off the full and
        // half hours over the four days around the change.
        for (time_t near = moment - 2 * 86400; near < moment + 2 * 86400; near += 1799) {
            const LocalTime ours = ToLocalTime(DateTime::FromUnixSeconds(near));
            const std::tm theirs = *std::localtime(&near);
            EXPECT_EQ(std::tuple(ours.day, ours.hour, ours.minute),
                      std::tuple(theirs.tm_mday, theirs.tm_hour, theirs.tm_min));
        }
#endif
    }
}

/// Dhaka's summer time ended at 2009-12-31 24:00 and 2010 had no change at all; São Tomé's clocks went forward at
/// 2018-01-01 01:00 and back at 2019-01-01 02:00; Fiji's summer time ended at 2015-01-18 03:00.
TEST(LocalTime, KeepsAChangeAtTheTurnOfAYearToTheYearWhoseClocksItMoves) {
    struct Shown {
        const char* zone;
        int64_t moment;
        CalendarTime local;
        bool isFirst = true;  ///< not shown again after the clock is set back
    };
    // Dhaka's clock reaches 24:00 at 17:00 UTC and returns to 23:00, so 2010 begins there only at
    // 18:00 UTC, the moment of the first row.
    const Shown cases[] = {
        {"Asia/Dhaka", 1'262'282'400, {.year = 2010, .month = 1, .day = 1}},
        {"Asia/Dhaka", 1'267'407'000, {.year = 2010, .month = 3, .day = 1, .hour = 7, .minute = 30}},
        {"Asia/Dhaka", 1'293'816'600, {.year = 2010, .month = 12, .day = 31, .hour = 23, .minute = 30}},
        {"Africa/Sao_Tome", 1'514'766'600, {.year = 2018, .month = 1, .day = 1, .hour = 0, .minute = 30}},
        {"Africa/Sao_Tome", 1'514'768'400, {.year = 2018, .month = 1, .day = 1, .hour = 2}},
        {"Africa/Sao_Tome", 1'546'302'600, {.year = 2019, .month = 1, .day = 1, .hour = 1, .minute = 30}},
        {"Africa/Sao_Tome", 1'546'306'200, {.year = 2019, .month = 1, .day = 1, .hour = 1, .minute = 30}, false},
        {"Pacific/Fiji", 1'420'066'800, {.year = 2015, .month = 1, .day = 1, .hour = 12}},
        {"Pacific/Fiji", 1'421'501'400, {.year = 2015, .month = 1, .day = 18, .hour = 2, .minute = 30}},
        {"Pacific/Fiji", 1'421'505'000, {.year = 2015, .month = 1, .day = 18, .hour = 2, .minute = 30}, false},
    };
    for (const auto& [zone, moment, local, isFirst] : cases) {
        if (!tests::EnterZone(zone)) continue;
        SCOPED_TRACE(testing::Message() << zone << " " << moment);
        const DateTime at = DateTime::FromUnixSeconds(moment);
        const LocalTime shown = ToLocalTime(at);
        EXPECT_EQ(std::tuple(shown.year, shown.month, shown.day, shown.hour, shown.minute),
                  std::tuple(local.year, local.month, local.day, local.hour, local.minute));
        // The way back is not unique for a repeated time. São Tomé shows 01:30 on 2019-01-01 at
        // 00:30 UTC and again at 01:30 UTC, and FromLocalTime gives the earlier one.
        if (isFirst) {
            EXPECT_EQ(FromLocalTime(local), at);
        }
    }
    if (tests::EnterZone("Africa/Sao_Tome")) {
        // 2018-01-01 01:30 is skipped; the day began at 00:00 UTC.
        const DateTime forward = DateTime::FromUnixSeconds(1'514'768'400);
        EXPECT_EQ(FromLocalTime({.year = 2018, .month = 1, .day = 1, .hour = 1, .minute = 30}), forward);
        EXPECT_EQ(LocalDayStart(forward), forward - 1h);
    }
    if (tests::EnterZone("Asia/Dhaka")) {
        // 2010-03-01 began at 2010-02-28 18:00 UTC.
        EXPECT_EQ(LocalDayStart(DateTime::FromUnixSeconds(1'267'407'000)), DateTime::FromUnixSeconds(1'267'380'000));
    }
}

// Stands in for the system's zone while it lives and gives the same answer to each query.
// `substitution` refers to this object and is declared last, so it is made after the rules and the
// error and ends before them.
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
    // Local time is an hour ahead of UTC, and two hours in summer. February 2024 has just four
    // Sundays, so week 5 must mean the 25th: 02:00 there is 01:00 UTC.
    zone.rules = {.bias = -60, .toStandard = {10, 0, 5, 3}, .toDaylight = {2, 0, 5, 2}, .daylightBias = -60};
    const DateTime lastSunday = SystemTimeToFileTime({.year = 2024, .month = 2, .day = 25, .hour = 1});
    EXPECT_EQ(GetLocalHour(lastSunday - 1s), 1u);
    EXPECT_EQ(GetLocalHour(lastSunday), 3u);

    // 23:30 UTC is 00:30 on Monday, 1 January 2024, so every part but the minute differs from
    // UTC's. GetLocalMonth counts from 0, hence the 0 for January.
    const DateTime newYear = SystemTimeToFileTime({.year = 2023, .month = 12, .day = 31, .hour = 23, .minute = 30});
    EXPECT_EQ(std::tuple(GetLocalYear(newYear), GetLocalMonth(newYear), GetLocalDayOfMonth(newYear),
                         GetLocalMinute(newYear), GetLocalDayOfWeek(newYear)),
              std::tuple(2024u, 0u, 1u, 30u, 1u));
}

TEST(LocalTime, RaisesWhatItCannotConvert) {
    // Gives the message of a TimeSystemError whose result is negative, and an empty text if
    // nothing is thrown or the result is no failure. An exception of another type passes through
    // and fails the test.
    const auto complaint = [](auto convert) {
        try {
            convert();
        } catch (const TimeSystemError& error) {
            return error.Result() < 0 ? error.Message() : u"";
        }
        return WString();
    };
    // A default DateTime is reported as 2^64 - 1, a number that is no valid file time.
    EXPECT_TRUE(complaint([] { ToLocalTime({}); }) ==
                u"Cannot convert a file time to system time format: 18446744073709551615");
    // The fields are year, month, day of the week and day: 2023 is no leap year and has no 29
    // February.
    EXPECT_TRUE(complaint([] {
                    SystemTimeToFileTime({2023, 2, 0, 29, 1, 2, 3, 4});
                }) == u"Cannot convert system time to file time: 2023-02-29 01:02:03.004");

    // A failed query of the zone must surface as an exception, not as a day start worked out from
    // empty rules.
    FixedZone zone;
    zone.error = platform::error::GeneralFailure;
    EXPECT_TRUE(complaint([] { LocalDayStart(DateTime::FromUnixSeconds(0)); }) == u"Cannot get timezone information");
}

/// Santiago's clocks skip the midnight that begins Sunday 2024-09-08, and São Paulo's that of Sunday 2018-11-04: the
/// Saturday ends at 24:00 and the Sunday starts at 01:00.
void ExpectSundayStartsAtTheChange(const DateTime change) {
    const LocalTime sunday = ToLocalTime(change);
    const auto at = [&](uint16_t hour, uint16_t minute) {
        return FromLocalTime(
            {.year = sunday.year, .month = sunday.month, .day = sunday.day, .hour = hour, .minute = minute});
    };
    // This Sunday has 23 hours, so noon by elapsed time is 13:00 on the clock.
    EXPECT_EQ(LocalDayStart(change + 12h), change);
    EXPECT_EQ(LocalDayStart(change), change);
    // The second before the change is still Saturday, a full day of 24 hours.
    EXPECT_EQ(LocalDayStart(change - 1s), change - 24h);
    // 00:00 and 00:30 are never shown and give the change, the same moment as 01:00, the first
    // time that is shown. From there on the clock counts normally.
    EXPECT_EQ(at(0, 0), change);
    EXPECT_EQ(at(0, 30), change);
    EXPECT_EQ(at(1, 0), change);
    EXPECT_EQ(at(1, 30), change + 30min);
    EXPECT_EQ(GetLocalDayOfWeek(change - 1s), 6u);
    EXPECT_EQ(std::tuple(GetLocalDayOfWeek(change), GetLocalHour(change)), std::tuple(0u, 1u));
}

TEST(LocalTime, ASundayWhoseMidnightIsSkippedStartsAtTheChange) {
    const std::pair<const char*, int64_t> changes[] = {{"America/Santiago", 1'725'768'000},
                                                       {"America/Sao_Paulo", 1'541'300'400}};
    for (const auto& [zone, moment] : changes) {
        if (!tests::EnterZone(zone)) continue;
        SCOPED_TRACE(zone);
        ExpectSundayStartsAtTheChange(DateTime::FromUnixSeconds(moment));
    }

    // Windows gives Santiago's changes as "the first Saturday, at 23:59:59.999".
    const auto firstSaturdayOf = [](uint16_t month) {
        // The last millisecond of Saturday has to be read as 24:00; otherwise the change would
        // come before the full second that the checks expect. In September 2024 the first Saturday
        // is the 7th, so the change begins Sunday the 8th, which is not the month's first Sunday.
        return platform::ReadTransitionRule(
            {.month = month, .dayOfWeek = 6, .day = 1, .hour = 23, .minute = 59, .second = 59, .milliseconds = 999});
    };
    FixedZone santiago;
    // Minutes to add to local time for UTC: 240 in winter, and 240 - 60 = 180 in summer.
    santiago.rules = {
        .bias = 240, .toStandard = firstSaturdayOf(4), .toDaylight = firstSaturdayOf(9), .daylightBias = -60};
    ExpectSundayStartsAtTheChange(DateTime::FromUnixSeconds(1'725'768'000));
    // Sunday 2024-04-07 00:00 becomes Saturday 23:00 again: the Saturday has 25 hours.
    const DateTime fallBack = DateTime::FromUnixSeconds(1'712'458'800);
    // At the change it is Saturday 23:00 for the second time, 24 hours after that day began;
    // Sunday begins an hour later. 23:30 is shown twice, and the first showing is 30 minutes
    // before the change.
    EXPECT_EQ(LocalDayStart(fallBack), fallBack - 24h);
    EXPECT_EQ(LocalDayStart(fallBack + 1h), fallBack + 1h);
    EXPECT_EQ(FromLocalTime({.year = 2024, .month = 4, .day = 6, .hour = 23, .minute = 30}), fallBack - 30min);
}

}  // namespace
}  // namespace qor::datetime
