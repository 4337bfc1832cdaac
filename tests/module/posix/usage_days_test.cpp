#include "tests/module/posix/shipped_library.h"

namespace host {
namespace {

using testing::Contains;
using testing::Not;
using tests::Lines;

/// Half an hour at the computer and at chess, and a quarter of an hour on line, each day, through the shipped library.
class UsageDays : public tests::ShippedLibrary {
protected:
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

}  // namespace
}  // namespace host
