#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "internal/helpers/time_control/usage_day.h"

namespace wd::helpers {
namespace {

using namespace std::chrono;
using Turn = UsageDay::Turn;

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

/// The rule as a parent would put it, on the wall clock's own scale.
struct Model {
    Turn Follow(local_seconds wall) {
        const local_days date = floor<days>(wall);
        if (day && date <= *day && wall + hours(26) >= *day) return Turn::Same;
        const bool isLater = !day || date > *day;
        day = date;
        return isLater ? Turn::NewDay : Turn::Corrected;
    }

    std::optional<local_days> day;
};

/// A machine whose clock runs on, sleeps, changes zone and daylight time, and is now and then set wrong and right.
class Machine {
public:
    explicit Machine(uint32_t seed) : random_(seed) {}

    /// The next reading of the wall clock, and whether anybody but an administrator could have brought it about.
    std::pair<local_seconds, bool> Next() {
        bool byAnyone = true;
        switch (Pick(0, 9)) {
            case 0: utc_ += hours(Pick(1, 40)); break;  // sleep
            case 1: offset_ = hours(Pick(-12, 14)); break;
            case 2: offset_ += hours(offset_ < hours(14) && Pick(0, 1) ? 1 : -1); break;  // daylight time
            case 3: {
                // A change of daylight time at midnight, which the clock skips or shows twice.
                const local_seconds wall = Wall();
                utc_ += ceil<days>(wall) - wall;
                offset_ += hours(offset_ < hours(14) && Pick(0, 1) ? 1 : -1);
                break;
            }
            case 4: {
                utc_ += hours(Pick(-24 * 400, 24 * 400)) + minutes(Pick(0, 59));  // set wrong, or right again
                byAnyone = false;
                break;
            }
            default: utc_ += seconds(Pick(1, 4 * 3600)); break;
        }
        offset_ = std::clamp<seconds>(offset_, hours(-12), hours(14));
        return {Wall(), byAnyone};
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    local_seconds Wall() const { return local_seconds((utc_ + offset_).time_since_epoch()); }

    std::mt19937 random_;
    sys_seconds utc_ = sys_days(2024y / 1 / 8) + 10h;
    seconds offset_ = 1h;
};

TEST(UsageDay, FollowsTheWallClockAsTheModelDoes) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        Machine machine(seed);
        UsageDay day;
        Model model;
        std::optional<local_days> lastNewDayByAnyone;
        for (int reading = 0; reading < 2000; ++reading) {
            const auto [wall, byAnyone] = machine.Next();
            const Turn turn = day.Follow(Calendar(wall));
            ASSERT_EQ(turn, model.Follow(wall)) << "seed " << seed << ", reading " << reading;

            // No day is given twice to one who can only change the zone.
            if (!byAnyone) lastNewDayByAnyone.reset();
            if (byAnyone) {
                ASSERT_NE(turn, Turn::Corrected) << "seed " << seed << ", reading " << reading;
                if (turn == Turn::NewDay && lastNewDayByAnyone) {
                    ASSERT_GT(*model.day, *lastNewDayByAnyone) << "seed " << seed << ", reading " << reading;
                }
            }
            if (turn == Turn::NewDay) lastNewDayByAnyone = model.day;
        }
    }
}

TEST(UsageDay, BeginsADayOnlyWhenTheDateMovesOn) {
    const auto at = [](year_month_day date, seconds time) { return Calendar(local_days(date) + time); };
    const struct {
        platform::CalendarTime usage, now;
        Turn turn;
    } cases[] = {
        {at(2024y / 10 / 27, 0h), at(2024y / 10 / 27, 23h + 59min), Turn::Same},  // Berlin's day of 25 hours
        {at(2024y / 10 / 27, 23h), at(2024y / 10 / 28, 0h), Turn::NewDay},
        {at(2024y / 1 / 9, 10h), at(2024y / 1 / 8, 8h), Turn::Same},  // UTC+14 to UTC-12
        {at(2024y / 1 / 9, 0h), at(2024y / 1 / 7, 22h), Turn::Same},  // 26 hours before the day
        {at(2024y / 1 / 9, 0h), at(2024y / 1 / 7, 21h + 59min + 59s), Turn::Corrected},
        {at(2025y / 1 / 8, 10h), at(2024y / 1 / 8, 10h), Turn::Corrected},
        {at(2024y / 12 / 31, 23h), at(2025y / 1 / 1, 0h), Turn::NewDay},
    };
    for (const auto& [usage, now, turn] : cases) {
        UsageDay day(usage);
        EXPECT_EQ(day.Follow(now), turn) << usage.year << "-" << usage.month << "-" << usage.day << " " << now.day;
    }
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
