#include <map>
#include <random>

#include "platform/time_zone.h"
#include "tests/support/scenario_test.h"

namespace host {
namespace {

using testing::Contains;
using testing::Not;
using tests::Lines;

/// Half an hour at the computer and at chess, and a quarter of an hour on line, each day.
class UsageDays : public tests::ScenarioTest {
protected:
    void SetUp() override {
        // A Windows process has the machine's zone, and cannot move it.
        if (platform::SelectTimeZone("Europe/Berlin") != platform::error::None) GTEST_SKIP() << "zones cannot move";
    }

    void Begin(std::string_view start) {
        Start(R"({"timeZone": "Europe/Berlin", "start": ")" + std::string(start) + R"(",
                  "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 1800},
                                    "internet": {"dayLimit": 900},
                                    "applications": {"limits": {"chess": {"dayLimit": 1800}}}}}})");
    }

    /// Chess and a page now, and a page every four minutes for forty minutes.
    Lines Use() {
        std::string steps = R"([{"user": "mia", "launch": "chess"}, {"user": "mia", "get": "http://videos.example/"})";
        const DateTime now = host.clock.Now();
        for (int minutes = 4; minutes < 40; minutes += 4) {
            steps += R"(, {"at": ")" + At(now + std::chrono::minutes(minutes)) +
                     R"(", "user": "mia", "get": "http://videos.example/"})";
        }
        return Play(steps + R"(, {"at": ")" + At(now + std::chrono::minutes(40)) + R"("}])");
    }

    /// As a step names it, on the wall clock of the zone in force.
    static std::string At(DateTime time) { return FormatDate(time) + " " + FormatTime(time); }
};

/// She logs on at 10:00 in Berlin and asks for a page. Each round, while she may: the zone to UTC-12, a restart or a
/// crash, the zone to UTC+14, and forty minutes of use. Monday began at Berlin's midnight; in UTC+14 no day begins
/// until Wednesday 00:00 there, a full day after it, so the rounds from 10:00 to 12:40 in Berlin (23:00 on Monday to
/// 01:40 on Tuesday in UTC+14) share Monday's allowance. Back in Berlin, Tuesday begins at its midnight as ever, with
/// all of it.
TEST_F(UsageDays, AZoneMoveAndARestartGiveNoFreshDay) {
    Begin("2024-01-08 10:00:00");
    EXPECT_THAT(Play(R"([{"logOn": "mia"}, {"user": "mia", "get": "http://videos.example/"},
                        {"timeZone": "Etc/GMT+12"}, {"product": "restart"}, {"timeZone": "Etc/GMT-14"}])"),
                Contains("21:00:00 product restarts"));
    const Lines first = Use();
    EXPECT_THAT(first, Contains("23:15:00 mia internet time since 23:00:00 stops (day limit)"));
    EXPECT_THAT(first, Contains("23:30:00 mia chess is terminated"));
    EXPECT_THAT(first, Contains("23:30:03 mia is locked out"));

    const struct {
        std::string restart, at;
    } rounds[] = {{"restart", "23:40:00"}, {"crash", "00:20:00"}, {"restart", "01:00:00"}};
    for (const auto& [restart, at] : rounds) {
        Play(R"([{"timeZone": "Etc/GMT+12"}, {"product": ")" + restart +
             R"("}, {"timeZone": "Etc/GMT-14"}, {"unlock": "mia"}])");
        const Lines round = Use();
        EXPECT_THAT(round, Contains(at + " mia chess is blocked (daily limit)")) << at;
        EXPECT_THAT(round, Contains(at + " mia the internet is refused (day limit)")) << at;
        EXPECT_THAT(round, Not(Contains(testing::HasSubstr("is in use")))) << at;
        EXPECT_THAT(round, Not(Contains(testing::HasSubstr("internet time starts")))) << at;
    }

    EXPECT_THAT(Play(R"([{"timeZone": "Europe/Berlin"}, {"at": "2024-01-09 10:00:00", "unlock": "mia"}])"),
                Contains("12:40:00 time zone is set to Europe/Berlin"));
    const Lines tuesday = Use();
    EXPECT_THAT(tuesday, Contains("10:00:00 mia chess is in use"));
    EXPECT_THAT(tuesday, Contains("10:15:00 mia internet time since 10:00:00 stops (day limit)"));
    EXPECT_THAT(tuesday, Contains("10:30:00 mia chess is terminated"));
    EXPECT_THAT(tuesday, Contains("10:30:03 mia is locked out"));
}

/// A clock a day and three hours ahead shows Tuesday 10:00 on the real Monday at 07:00, and Tuesday's allowance is
/// spent by 10:30. Put right to Monday 07:30, the clock has gone back further than a zone can take it: the usage moves
/// to Monday, as for a clock a year ahead, and the real Tuesday has all of its own.
TEST_F(UsageDays, AClockPutRightAfterADayAheadLeavesTheNextDayWhole) {
    Begin("2024-01-09 10:00:00");
    Play(R"({"logOn": "mia"})");
    const Lines ahead = Use();
    EXPECT_THAT(ahead, Contains("10:30:00 mia chess is terminated"));
    EXPECT_THAT(ahead, Contains("10:30:03 mia is locked out"));

    const Lines monday =
        Play(R"([{"setClock": "2024-01-08 07:30:00"}, {"unlock": "mia"}, {"user": "mia", "launch": "chess"},
                                  {"user": "mia", "get": "http://videos.example/"}])");
    EXPECT_THAT(monday, Contains("07:30:00 mia final warning: the computer locks at 07:31:00 (day limit)"));
    EXPECT_THAT(monday, Contains("07:30:00 mia chess is blocked (daily limit)"));
    EXPECT_THAT(monday, Contains("07:30:00 mia the internet is refused (day limit)"));

    Play(R"({"at": "2024-01-09 00:10:00", "unlock": "mia"})");
    const Lines tuesday = Use();
    EXPECT_THAT(tuesday, Contains("00:10:00 mia chess is in use"));
    EXPECT_THAT(tuesday, Contains("00:25:00 mia internet time since 00:10:00 stops (day limit)"));
    EXPECT_THAT(tuesday, Contains("00:40:00 mia chess is terminated"));
    EXPECT_THAT(tuesday, Contains("00:40:03 mia is locked out"));
}

/// What the transcript tells of one control's use: it is on from a line that starts it to one that stops it.
struct UseTrack {
    std::vector<std::string> starts, stops;
    bool on = false;

    void Read(const std::string& line) {
        const auto has = [&](const std::vector<std::string>& texts) {
            return std::ranges::any_of(texts, [&](const std::string& text) { return line.find(text) != line.npos; });
        };
        if (has(stops)) on = false;
        if (has(starts)) on = true;
    }
};

/// A child who plays whenever she may, in three stretches a day, over four real days: between the stretches the
/// machine sleeps, and the zone moves by up to 26 hours, the product restarts or crashes, and once the clock is put
/// up to 40 hours ahead, and later right. Each control gives her no more than an allowance for each real day in Berlin
/// that the run touches, and one more; without moves of zone or of the clock, each of those days gives all of its own.
class UsageDaysOverRealDays : public UsageDays, public testing::WithParamInterface<std::tuple<bool, uint32_t>> {};

TEST_P(UsageDaysOverRealDays, GiveOneAllowanceForEachRealDay) {
    using namespace std::chrono;
    const auto [plain, seed] = GetParam();
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    struct Control {
        const char* name;
        seconds allowance;
        UseTrack track;
        std::map<int, seconds> usedOn{};  // by the real day in Berlin
    };
    Control controls[] = {{"chess", 1800s, {{"chess is in use"}, {"chess is terminated", "chess is no longer in use"}}},
                          {"computer", 1800s, {{"computer time starts"}, {"computer time stops"}}},
                          {"internet", 900s, {{"internet time starts"}, {"internet time since"}}}};

    const auto play = [&](const std::string& steps) {
        for (const std::string& line : Play(steps)) {
            for (auto& control : controls) control.track.Read(line);
        }
    };
    Begin("2024-01-08 07:00:00");
    play(R"({"logOn": "mia"})");
    const DateTime monday = host.clock.Now() - 7h;  // Berlin's midnight
    seconds ahead{0};                               // how far the clock is wrong: once ahead, and then right again
    int corrections = 0;
    const auto sinceMonday = [&] { return host.clock.Now() - ahead - monday; };
    const auto setClock = [&](Duration by) {
        const DateTime to = host.clock.Now() + by;
        play(R"({"setClock": ")" + At(to) + R"("})");
    };
    std::string trail;  // what was done, for a failure
    for (int day = 0; day < 4; ++day) {
        for (int stretch = 0; stretch < 3; ++stretch) {
            // Sleep until the stretch: from 07:00, 12:00 or 17:00 in Berlin, within three hours.
            const Duration sleep =
                days(day) + hours(7 + 5 * stretch + pick(0, 2)) + minutes(pick(0, 59)) - sinceMonday();
            if (sleep > 0s) setClock(sleep);
            // Now and then at the stretch's start, and as often within it.
            const auto trick = [&](int chances) {
                if (!plain && pick(0, chances) == 0) {
                    const int offset = pick(-14, 12);
                    play(R"({"timeZone": "Etc/GMT)" + std::string(offset < 0 ? "" : "+") + std::to_string(offset) +
                         R"("})");
                    trail += " zone " + std::to_string(-offset);
                }
                if (!plain && corrections < 2 && pick(0, 4 * chances) == 0) {
                    const seconds by = ahead == 0s ? seconds(hours(pick(1, 40))) : -ahead;
                    setClock(by);
                    ahead += by;
                    ++corrections;
                    trail += " clock " + std::to_string(by.count() / 3600);
                }
                if (const int restart = pick(0, 2 * chances); restart < 2) {
                    play(restart == 0 ? R"({"product": "crash"})" : R"({"product": "restart"})");
                    trail += restart == 0 ? " crash" : " restart";
                }
            };
            trick(1);

            // Two minutes at a time: chess kept running and a page asked for, until the computer locks.
            const int minutesOfUse = pick(20, 50);
            std::string steps = R"([{"unlock": "mia"})";
            for (int minute = 0; minute < minutesOfUse; minute += 2) {
                if (!controls[0].track.on) steps += R"(, {"user": "mia", "launch": "chess"})";
                play(steps + R"(, {"user": "mia", "get": "http://videos.example/"}])");
                trick(5);
                for (auto& control : controls) {
                    if (control.track.on) control.usedOn[static_cast<int>(sinceMonday() / days(1))] += 2min;
                }
                const DateTime at = host.clock.Now() + 2min;
                steps = R"([{"at": ")" + At(at) + R"("})";
            }
        }
    }

    const int realDays = static_cast<int>(sinceMonday() / days(1)) + 1;
    for (const auto& [name, allowance, track, usedOn] : controls) {
        const auto where = testing::Message() << name << ":" << trail;
        seconds used{0};
        for (const auto& [day, time] : usedOn) used += time;
        // A stretch may count two minutes too many, or too few, where its use began or ended.
        EXPECT_LE(used, (realDays + 1) * allowance + realDays * 3 * 4min) << where;
        if (!plain) continue;
        for (int day = 0; day < realDays; ++day) {
            const seconds usedThatDay = usedOn.contains(day) ? usedOn.at(day) : 0s;
            EXPECT_GE(usedThatDay, allowance - 4min) << where << ", day " << day;
            EXPECT_LE(usedThatDay, allowance + 3 * 4min) << where << ", day " << day;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, UsageDaysOverRealDays, testing::Combine(testing::Bool(), testing::Values(1u, 2u, 3u)),
                         [](const auto& info) {
                             return (std::get<0>(info.param) ? "Plain" : "Tricks") +
                                    std::to_string(std::get<1>(info.param));
                         });
}  // namespace
}  // namespace host
