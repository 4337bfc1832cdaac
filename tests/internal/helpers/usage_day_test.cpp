#include <deque>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "internal/helpers/time_control/usage_day.h"

namespace wd::helpers {
namespace {

using namespace std::chrono;
using Turn = UsageDay::Turn;
using Instant = UsageDay::Instant;

platform::CalendarTime Calendar(local_seconds wall) {
    const local_days date = floor<days>(wall);
    const year_month_day ymd(date);
    const hh_mm_ss time(wall - date);
    return {.year = static_cast<uint16_t>(static_cast<int>(ymd.year())),
            .month = static_cast<uint16_t>(static_cast<unsigned>(ymd.month())),
            .day = static_cast<uint16_t>(static_cast<unsigned>(ymd.day())),
            .hour = static_cast<uint16_t>(time.hours().count()),
            .minute = static_cast<uint16_t>(time.minutes().count()),
            .second = static_cast<uint16_t>(time.seconds().count())};
}

local_seconds Shown(Instant time, seconds offset) {
    return local_seconds((time + offset).time_since_epoch());
}

local_days DateShown(const WallClock& wall, Instant time) {
    const platform::CalendarTime shown = wall(time);
    return local_days(year_month_day(year(shown.year), month(shown.month), day(shown.day)));
}

/// A zone of one offset, such as Etc/GMT-14.
WallClock Zone(seconds offset) {
    return [offset](Instant time) { return Calendar(Shown(time, offset)); };
}

/// A zone whose offset moves from `before` to `after` at `change`.
WallClock Zone(seconds before, Instant change, seconds after) {
    return [=](Instant time) { return Calendar(Shown(time, time < change ? before : after)); };
}

/// A machine whose clock runs on and sleeps, whose zone moves, whose product restarts (the day read back from its
/// start alone, through a correction that may have moved by up to an hour either way since the start was stored), and
/// whose clock is now and then set wrong and right.
class Machine {
public:
    Machine(uint32_t seed, bool plain) : random_(seed), plain_(plain) {}

    enum class Event { Use, Sleep, ZoneMove, Restart, Correction };

    Event Next() {
        const int pick = Pick(0, 99);
        if (pick < 10) {
            utc_ += hours(Pick(1, 40));
            return Event::Sleep;
        }
        if (pick < 20) return Event::Restart;
        if (pick < 30 && !plain_) {
            offset_ = hours(Pick(-12, 14));
            return Event::ZoneMove;
        }
        if (pick < 32 && !plain_) {
            utc_ += hours(Pick(-24 * 400, 24 * 400)) + minutes(Pick(0, 59));  // set wrong, or right again
            return Event::Correction;
        }
        utc_ += seconds(Pick(1, 4 * 3600));
        return Event::Use;
    }

    /// How far a start read back at a restart lies from the start stored.
    seconds Drift() { return Pick(0, 1) ? seconds(Pick(-3599, 3599)) : seconds(Pick(-3, 3)); }

    Instant Now() const { return utc_; }
    seconds Offset() const { return offset_; }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    std::mt19937 random_;
    const bool plain_;
    Instant utc_ = sys_days(2024y / 1 / 8) + 9h;
    seconds offset_ = 1h;
};

/// Over moves of zone, sleeps and restarts (each reading the start back through a correction that may have moved by up
/// to an hour since it was stored), and clocks set wrong and right:
/// - no allowance begins less than 23 hours after the one before, less what a restart read the start back wrong by,
///   and none lies further back than a day and twice the hours of the moves of the last three days, but for a clock
///   set wrong;
/// - without moves of zone, each date that the clock reaches begins one, whatever the correction did to the starts.
/// The cheapest trick that there is: the zone east by an hour each noon, which any user may do. Each allowance then
/// begins 23 hours after the one before, or later, so that within two weeks a fifteenth begins, at most 14 hours
/// early: an hour a day, and nothing more for moving further.
TEST(UsageDay, AZoneMovedEastEachDayWinsAnHourADay) {
    const Instant monday = sys_days(2024y / 1 / 8);
    for (const hours each : {1h, 3h}) {
        UsageDay day;
        std::vector<Instant> starts;
        for (Instant now = monday; now < monday + days(14); now += 10min) {
            const auto noons = (now - monday + 12h) / days(1);
            const seconds offset = std::min<seconds>(each * noons, UsageDay::EastmostOffset);
            if (day.Follow(now, Zone(offset)) == Turn::NewDay) starts.push_back(day.Start());
        }
        ASSERT_EQ(starts.size(), 15u) << each;
        for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 23h) << each << " " << i;
        EXPECT_GE(starts.back(), monday + days(14) - 14h) << each;
    }
}

TEST(UsageDay, GivesOneDayForEachRealDayAndNoneSoonerAcrossMovesAndRestarts) {
    for (const bool plain : {false, true}) {
        for (uint32_t seed = 1; seed <= 100; ++seed) {
            Machine machine(seed, plain);
            UsageDay day;
            Instant stored;  // the start as it was stored, at the last turn
            std::optional<Instant> lastBegun;
            seconds misread{0};                             // by restarts since the last day began
            std::deque<std::pair<Instant, seconds>> moves;  // of the zone, in the last three days: each may make
                                                            // days begin late until they reach first moments
            seconds offset = machine.Offset();
            std::optional<local_days> lastDate;
            for (int reading = 0; reading < 2000; ++reading) {
                const auto event = machine.Next();
                const auto where = testing::Message() << "seed " << seed << ", reading " << reading;
                if (event == Machine::Event::Restart && day.IsSet()) {
                    const seconds drift = machine.Drift();
                    day = UsageDay(stored + drift);
                    misread += abs(drift);
                }
                if (machine.Offset() != offset) moves.emplace_back(machine.Now(), abs(machine.Offset() - offset));
                offset = machine.Offset();
                while (!moves.empty() && moves.front().first < machine.Now() - days(3)) moves.pop_front();
                seconds moved{0};
                for (const auto& [at, size] : moves) moved += size;
                const Turn turn = day.Follow(machine.Now(), Zone(machine.Offset()));
                if (turn != Turn::Same) stored = day.Start();

                const local_days date = floor<days>(Shown(machine.Now(), machine.Offset()));
                if (plain) {
                    ASSERT_EQ(turn == Turn::NewDay, !lastDate || date > *lastDate) << where;
                }
                lastDate = date;

                if (!lastBegun || event == Machine::Event::Correction || turn == Turn::Corrected) {
                    lastBegun = day.Start();
                } else if (turn == Turn::NewDay) {
                    ASSERT_LE(day.Start(), machine.Now()) << where;
                    ASSERT_GE(day.Start() - *lastBegun, UsageDay::LeastBetweenDays - misread) << where;
                    lastBegun = day.Start();
                } else {
                    ASSERT_LE(machine.Now() - *lastBegun, days(1) + 2 * (moved + misread) + 1h) << where;
                    continue;
                }
                misread = 0s;
            }
        }
    }
}

TEST(UsageDay, BeginsADayOnlyWhenTheDateMovesOnInTheZoneOfItsStart) {
    const Instant monday = sys_days(2024y / 1 / 8);
    const struct {
        const char* what;
        Instant start;  // the first moment of the usage's day, as the zone then showed it
        std::optional<Instant> before;
        seconds beforeOffset;
        Instant now;
        seconds offset;
        Turn turn;
    } cases[] = {
        {"Berlin's next midnight", monday - 1h, {}, 1h, monday + 23h, 1h, Turn::NewDay},
        {"Berlin late", monday - 1h, {}, 1h, monday + 22h + 59min, 1h, Turn::Same},
        {"UTC+14 to UTC-12", monday - 14h, monday - 4h, 14h, monday - 3h, -12h, Turn::Same},
        {"back at UTC+14 after a restart", monday - 14h, {}, 14h, monday, 14h, Turn::Same},
        {"UTC+14's next midnight", monday - 14h, {}, 14h, monday + 10h, 14h, Turn::NewDay},
        {"east by 13 hours, the same day", monday - 1h, {}, 1h, monday + 12h, 14h, Turn::Same},
        {"east by 13 hours, 22 hours after", monday - 1h, {}, 1h, monday + 21h, 14h, Turn::Same},
        {"east by 13 hours, 23 hours after", monday - 1h, {}, 1h, monday + 22h, 14h, Turn::NewDay},
        {"east by 13 hours, two midnights on", monday - 1h, {}, 1h, monday + 34h, 14h, Turn::NewDay},
        // Read from its start alone, 13:00 is nearer Tuesday's midnight: as if the zone had moved west by 11 hours.
        {"east by 13 hours from UTC-12, after a restart", monday + 12h, {}, -12h, monday + 36h, 1h, Turn::Same},
        {"east by 13 hours from UTC-12, running", monday + 12h, monday + 13h, -12h, monday + 35h, 1h, Turn::NewDay},
        {"west by an hour, its Monday", monday - 1h, {}, 1h, monday + 22h, 0h, Turn::Same},
        {"west by an hour, its Tuesday", monday - 1h, {}, 1h, monday + 24h, 0h, Turn::NewDay},
        {"west by 11 hours, its Monday", monday - 1h, {}, 1h, monday + 20h, -10h, Turn::Same},
        {"west by 11 hours, its Tuesday", monday - 1h, {}, 1h, monday + 34h, -10h, Turn::NewDay},
        {"west by 13 hours, its Monday", monday - 1h, {}, 1h, monday + 12h, -12h, Turn::Same},
        {"west by 13 hours, its Tuesday", monday - 1h, {}, 1h, monday + 36h, -12h, Turn::NewDay},
        {"26 hours back", monday + 10h, monday + 10h + 30min, 14h, monday + 10h + 30min, -12h, Turn::Same},
        {"27 hours back", monday + 23h, monday + 33h + 30min, 1h, monday + 6h + 30min, 1h, Turn::Corrected},
        {"a year back", monday - 1h + days(366), monday + days(366), 1h, monday, 1h, Turn::Corrected},
        {"a year back, after a restart", monday - 1h + days(366), {}, 1h, monday, 1h, Turn::Corrected},
        // Without a reading before, a clock that shows a moment before the day began was set back by that much at
        // least: no more than a zone could move it unless by 26 hours.
        {"an hour before the day began, after a restart", monday - 1h, {}, 1h, monday - 2h, 1h, Turn::Same},
        {"27 hours before the day began, after a restart", monday - 1h, {}, 1h, monday - 28h, 1h, Turn::Corrected},
        {"an hour back, the reading before in the day", monday - 1h, monday, 1h, monday - 2h, 1h, Turn::Same},
        // Read back through a correction that has moved since the start was stored.
        {"Tuesday, the start read a second late", monday - 1h + 1s, {}, 1h, monday + 23h, 1h, Turn::NewDay},
        {"Tuesday, the start read 59:59 late", monday - 1h + 59min + 59s, {}, 1h, monday + 23h, 1h, Turn::NewDay},
        {"Monday, the start read 59:59 late", monday - 1h + 59min + 59s, {}, 1h, monday + 22h, 1h, Turn::Same},
        {"Monday, the start read a second early", monday - 1h - 1s, {}, 1h, monday + 22h, 1h, Turn::Same},
        {"Tuesday, the start read 59:59 early", monday - 1h - 59min - 59s, {}, 1h, monday + 23h, 1h, Turn::NewDay},
        {"Tuesday, the start read an hour late", monday, {}, 1h, monday + 23h, 1h, Turn::NewDay},
        {"Tuesday, the start read three hours late", monday + 2h, {}, 1h, monday + 23h + 59min, 1h, Turn::Same},
        {"Tuesday 02:00, the start read three hours late", monday + 2h, {}, 1h, monday + 25h, 1h, Turn::NewDay},
        {"Monday, the start read 11 hours early", monday - 12h, {}, 1h, monday + 22h, 1h, Turn::Same},
        {"Tuesday, the start read 11 hours early", monday - 12h, {}, 1h, monday + 23h, 1h, Turn::NewDay},
        {"east by 45 minutes, its Tuesday", monday - 1h, {}, 1h, monday + 22h + 15min, 1h + 45min, Turn::NewDay},
        {"east by 45 minutes, the hour before", monday - 1h, {}, 1h, monday + 22h, 1h + 45min, Turn::Same},
        {"east by an hour and a half, its Tuesday", monday - 1h, {}, 1h, monday + 21h + 40min, 2h + 30min, Turn::Same},
        {"east by an hour and a half, 23 hours on", monday - 1h, {}, 1h, monday + 22h, 2h + 30min, Turn::NewDay},
        // UTC+14 has no zone 10 hours east of it: 14:00 there is the midnight of UTC's Monday.
        {"east by 14 hours from UTC, after a restart", monday, {}, 0h, monday + 23h, 14h, Turn::NewDay},
        {"west by 14 hours to UTC-12, after a restart", monday - 2h, {}, 2h, monday + 21h, -12h, Turn::Same},
        {"west by 14 hours to UTC-12, its Tuesday", monday - 2h, {}, 2h, monday + 36h, -12h, Turn::NewDay},
    };
    for (const auto& [what, start, before, beforeOffset, now, offset, turn] : cases) {
        UsageDay day(start);
        if (before) {
            ASSERT_EQ(day.Follow(*before, Zone(beforeOffset)), Turn::Same) << what;
        }
        EXPECT_EQ(day.Follow(now, Zone(offset)), turn) << what;
    }
}

/// A clock 27 hours ahead, once put right, leaves the next real day whole.
TEST(UsageDay, AClockPutBackFurtherThanAZoneCanMoveItLeavesTheNextDayWhole) {
    const WallClock berlin = Zone(1h);
    const Instant realMonday = sys_days(2024y / 1 / 8) - 1h;
    UsageDay day;
    ASSERT_EQ(day.Follow(realMonday + days(1) + 10h, berlin), Turn::NewDay);  // Tuesday 10:00 shown
    ASSERT_EQ(day.Follow(realMonday + days(1) + 10h + 30min, berlin), Turn::Same);
    EXPECT_EQ(day.Follow(realMonday + 7h + 30min, berlin), Turn::Corrected);  // put right: Monday 07:30
    EXPECT_EQ(day.Follow(realMonday + 23h, berlin), Turn::Same);
    EXPECT_EQ(day.Follow(realMonday + days(1) + 10min, berlin), Turn::NewDay);
}

/// Less than an hour from the first moment of a date, before or after it, reads as a day's start.
TEST(UsageDay, ReadsAStartThatACorrectionMovedByLessThanAnHourAsOne) {
    const Instant monday = sys_days(2024y / 1 / 8);
    const struct {
        seconds fromMidnight;
        bool reads;
    } cases[] = {{0s, true},  {1s, true},  {59min + 59s, true}, {1h, false},          {12h, false},
                 {-1s, true}, {-3s, true}, {-20min, true},      {-59min - 59s, true}, {-1h, false}};
    for (const auto& [fromMidnight, reads] : cases) {
        for (const seconds offset : {seconds(0), seconds(5h + 45min), seconds(-12h)}) {
            EXPECT_EQ(UsageDay::ReadsAsADayStart(monday - offset + fromMidnight, Zone(offset)), reads)
                << fromMidnight.count() << " s from midnight, offset " << offset.count();
        }
    }
}

TEST(UsageDay, FindsTheFirstMomentOfADate) {
    const Instant monday = sys_days(2024y / 9 / 9);
    const Instant change = monday + 4h;  // Santiago's clock goes from 23:59:59 on Sunday to 01:00 on Monday
    const struct {
        const char* what;
        WallClock zone;
        Instant time, start;
    } cases[] = {
        {"UTC", Zone(0h), monday + 13h, monday},
        {"UTC-12", Zone(-12h), monday + 1h, monday - 12h},
        {"a midnight skipped", Zone(-4h, change, -3h), monday + 12h, change},
        {"the day before it", Zone(-4h, change, -3h), change - 1s, change - days(1)},
        {"the hour before midnight shown twice", Zone(-3h, monday + 3h, -4h), monday + 12h, monday + 4h},
        // Havana: the clock goes from 00:59:59 back to 00:00 on the Sunday.
        {"midnight shown twice, in the second hour", Zone(-4h, monday + 5h, -5h), monday + 6h + 10min, monday + 4h},
        {"midnight shown twice, at the second", Zone(-4h, monday + 5h, -5h), monday + 5h, monday + 4h},
        {"back over midnight", Zone(-3h, monday + 3h + 30min, -4h), monday + 12h, monday + 3h},
    };
    for (const auto& [what, zone, time, start] : cases) EXPECT_EQ(UsageDay::DayStart(time, zone), start) << what;
}

/// A clock that answers from two zones, by the year of the moment asked or by turns, as a cache that kept the rules of
/// a zone left may. Whatever it answers, a day that the rule finds begins where the clock shows a date's first
/// moment, and days begin no more often than once in each 24 hours of real time: a day that the clock shows for only a
/// few hours is no day, and one that cannot be found keeps the day there is.
TEST(UsageDay, BeginsAtMostOneDayForEachRealDayWhateverTheClockAnswers) {
    const seconds zones[][2] = {{14h, -10h}, {-12h, 14h}, {-5h, 5h + 30min}, {1h, 2h}};
    for (const auto& [a, b] : zones) {
        int turns = 0;
        const WallClock byYear = [a, b](Instant time) {
            return Calendar(Shown(time, static_cast<int>(year_month_day(floor<days>(time)).year()) % 2 ? a : b));
        };
        const WallClock byTurns = [a, b, &turns](Instant time) { return Calendar(Shown(time, ++turns % 2 ? a : b)); };
        // Within a year, the first clock is that of one zone, and its dates begin days.
        const struct {
            const char* what;
            WallClock wall;
            int leastDays;
        } clocks[] = {{"by year", byYear, 5}, {"by turns", byTurns, 1}};
        for (const auto& [what, wall, leastDays] : clocks) {
            const auto where = testing::Message() << what << ", " << a.count() << " s and " << b.count() << " s";
            const Instant start = sys_days(2018y / 12 / 29);
            UsageDay day;
            std::optional<Instant> lastNewDay;
            int newDays = 0;
            for (Instant now = start; now < start + days(6); now += 3min) {
                if (const auto first = UsageDay::DayStart(now, byYear); first) {
                    const local_days date = DateShown(byYear, now);
                    ASSERT_EQ(DateShown(byYear, *first), date) << where;
                    ASSERT_LT(DateShown(byYear, *first - 1s), date) << where;
                }
                if (day.Follow(now, wall) != Turn::NewDay) continue;
                if (lastNewDay) {
                    ASSERT_GE(day.Start() - *lastNewDay, UsageDay::ShortestDay) << where;
                }
                lastNewDay = day.Start();
                ++newDays;
            }
            EXPECT_LE(newDays, 7) << where;
            EXPECT_GE(newDays, leastDays) << where;
        }
    }
}

TEST(UsageDay, ReadsAStoredUsageThatNoDayCanHoldAsADaySpent) {
    const struct {
        int64_t stored;
        seconds used;
        bool isImpossible;
    } cases[] = {{0, 0s, false},
                 {3600, 3600s, false},
                 {180'000, 180'000s, false},
                 {180'001, 180'000s, true},
                 {-1, 180'000s, true},
                 {INT32_MAX, 180'000s, true},
                 {UINT32_MAX, 180'000s, true},
                 {int64_t{INT32_MAX} + 1, 180'000s, true}};
    for (const auto& [stored, used, isImpossible] : cases) {
        const StoredUsage read = ReadStoredUsage(stored);
        EXPECT_EQ(read.used, used) << stored;
        EXPECT_EQ(read.isImpossible, isImpossible) << stored;
    }
    EXPECT_EQ(ToStoredSeconds(180'000s + 120s), 180'000u);
    EXPECT_EQ(ToStoredSeconds(-5s), 0u);
    EXPECT_EQ(ToStoredSeconds(milliseconds(3'999)), 3u);
}

/// A break of 15 minutes holds from its start for 15 minutes; a start ahead by less holds as if the clock were right,
/// and one further ahead is none.
TEST(UsageDay, HoldsABreakNoLongerThanItLastsWhereverItsStartLies) {
    const struct {
        seconds sinceStart;
        bool holds;
    } cases[] = {{0s, true},    {899s, true},   {900s, false},      {-300s, true},
                 {-899s, true}, {-900s, false}, {-days(365), false}};
    for (const auto& [sinceStart, holds] : cases)
        EXPECT_EQ(IsInBreak(sinceStart, seconds(900s)), holds) << sinceStart.count();
}

TEST(UsageDay, CountsNoGapBetweenChecksAsUse) {
    const struct {
        seconds passed, use;
        bool isGap;
    } cases[] = {{3s, 3s, false}, {60s, 60s, false}, {61s, 0s, true},
                 {4h, 0s, true},  {0s, 0s, false},   {-5s, 0s, false}};
    for (const auto& [passed, use, isGap] : cases) {
        const auto elapsed = UseBetweenReadings(passed);
        EXPECT_EQ(elapsed.use, use) << passed.count();
        EXPECT_EQ(elapsed.isGap, isGap) << passed.count();
    }
}

}  // namespace
}  // namespace wd::helpers
