#include "host/task/records.h"
#include "tests/module/posix/shipped_library.h"

namespace wd {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using tests::Lines;

using tests::ShippedLibrary;

/// Allowed from 08:00 to 21:00 in Berlin, mia moves the zone at 12:10 on Monday to Kiritimati, where it is 01:10 on
/// Tuesday: the computer locks there within the delay, whether the product runs on or restarts.
TEST_F(ShippedLibrary, LocksASessionThatAZoneMovePutsOutsideItsHours) {
    for (const char* after : {"", R"(, {"product": "restart"})"}) {
        Start(R"({"timeZone": "Europe/Berlin", "start": "2024-03-04 12:00:00",
                  "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"allowed": "08:00-21:00"}}}})");
        Play(R"({"logOn": "mia"})");
        const Lines moved = Play(R"([{"at": "12:10:00", "timeZone": "Pacific/Kiritimati"})" + std::string(after) +
                                 R"(, {"at": "2024-03-05 01:15:00"}])");
        EXPECT_THAT(moved, Contains("01:10:00 time zone is set to Pacific/Kiritimati")) << after;
        EXPECT_THAT(moved,
                    Contains(MatchesRegex("01:10:0[03] mia final warning: the computer locks at .* \\(schedule\\)")))
            << after;
        EXPECT_THAT(moved, Contains(MatchesRegex("01:11:0[03] mia is locked out"))) << after;
        Play(R"([{"logOff": "mia"}, {"timeZone": "Europe/Berlin"}])");
        ASSERT_EQ(product.Stop(), qor::result::Ok);
    }
}

/// Half an hour at the computer spent on Monday morning in Berlin; at noon the zone moves to New York, where it is
/// 06:00. Berlin's Tuesday begins at 18:00 in New York, but the day is New York's now: each unlock gets only the minute
/// before the lock until its midnight, and the computer is hers again from then on, at the times that the steps give.
TEST_F(ShippedLibrary, BeginsTheNextDayAtTheMidnightOfTheZoneMovedTo) {
    Start(R"({"timeZone": "Europe/Berlin", "start": "2024-03-04 10:00:00",
              "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 1800}}}})");
    const Lines monday = Play(R"([{"logOn": "mia"}, {"at": "10:40:00"}])");
    EXPECT_THAT(monday, Contains("10:30:03 mia is locked out"));

    const Lines newYork = Play(R"([{"at": "12:00:00", "timeZone": "America/New_York"},
                                   {"at": "18:30:00", "unlock": "mia"}, {"at": "23:50:00", "unlock": "mia"}])");
    EXPECT_THAT(newYork, Contains("18:30:00 mia final warning: the computer locks at 18:31:00 (day limit)"));
    EXPECT_THAT(newYork, Contains("23:50:00 mia final warning: the computer locks at 23:51:00 (day limit)"));

    const Lines tuesday = Play(R"([{"at": "2024-03-05 00:00:30", "unlock": "mia"}, {"at": "00:20:00"}])");
    EXPECT_THAT(tuesday, Contains("00:00:30 mia computer time starts"));
    EXPECT_THAT(tuesday, Not(Contains(HasSubstr("final warning"))));
}

/// In Havana the clock goes back from 01:00 to 00:00 on the first Sunday of November. Sunday's chess, computer and
/// internet are spent in the first hour after midnight; the second showing of that hour is no new day, so at 01:10
/// all three are still refused, and Monday begins at its own midnight.
TEST_F(ShippedLibrary, GivesNoSecondDayWhereMidnightIsShownTwice) {
    Start(R"({"timeZone": "America/Havana", "start": "2024-11-02 23:58:00",
              "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 1800},
                                "internet": {"dayLimit": 900},
                                "applications": {"limits": {"chess": {"dayLimit": 1800}}}}}})");
    std::string steps = R"([{"logOn": "mia"}, {"user": "mia", "launch": "chess"})";
    for (int minute = 0; minute <= 40; minute += 2) {
        steps += R"(, {"at": "2024-11-03 00:)" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) +
                 R"(:00", "user": "mia", "get": "http://videos.example/"})";
    }
    const Lines firstHour = Play(steps + "]");
    EXPECT_THAT(firstHour, Contains("00:15:00 mia internet time since 00:00:00 stops (day limit)"));
    EXPECT_THAT(firstHour, Contains("00:30:00 mia chess is terminated"));
    EXPECT_THAT(firstHour, Contains("00:30:03 mia is locked out"));

    const Lines secondHour = Play(R"([{"at": "01:10:00", "unlock": "mia"}, {"user": "mia", "launch": "chess"},
                 {"user": "mia", "get": "http://videos.example/"}, {"at": "01:20:00"}])");
    EXPECT_THAT(secondHour, Contains("01:10:00 mia final warning: the computer locks at 01:11:00 (day limit)"));
    EXPECT_THAT(secondHour, Contains("01:10:00 mia chess is blocked (daily limit)"));
    EXPECT_THAT(secondHour, Contains("01:10:00 mia the internet is refused (day limit)"));

    // The Sunday of 25 hours ends at Monday's midnight, which gives all of Monday's; the machine sleeps until then.
    const Lines monday = Play(R"([{"setClock": "2024-11-04 00:00:20"}, {"at": "00:00:30", "unlock": "mia"},
                                  {"at": "00:20:00"}])");
    EXPECT_THAT(monday, Contains("00:00:30 mia computer time starts"));
    EXPECT_THAT(monday, Not(Contains(HasSubstr("final warning"))));
}

/// A computer-time record of a build that stored a reading of the clock, not the start of the day: 1,234 s used by
/// Monday 09:45:00 in Berlin. Tuesday is a day of its own. A record of a day begun at midnight in Berlin, read back
/// in UTC after the zone moved and the product restarted, still holds its 1,234 s: the zone move gives no fresh day.
TEST_F(ShippedLibrary, ReadsAnOldComputerRecordAsAReadingAndARecordOfAnotherZoneAsItsDay) {
    const struct {
        const char *zone, *start;
        int64_t recorded;
        const char* lock;
    } cases[] = {{"UTC", "2024-03-04 10:00:00", 1'709'506'800, "10:09:[2-3][0-9] mia is locked out"},
                 {"Europe/Berlin", "2024-03-05 10:00:00", 1'709'541'900, "10:30:0[0-9] mia is locked out"}};
    for (const auto& [zone, start, recorded, lock] : cases) {
        Configure(std::string(R"({"timeZone": ")") + zone + R"(", "start": ")" + start + R"(",
                  "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 1800}}}})");
        host.Get<host::Records>().StoreContext(
            {.computerControlContext = {{User("mia").id, 1234, static_cast<uint32_t>(recorded), 0}}});
        ASSERT_EQ(product.Start(), qor::result::Ok);
        const Lines day = Play(R"([{"logOn": "mia"}, {"at": "10:40:00", "logOff": "mia"}])");
        EXPECT_THAT(day, Contains(MatchesRegex(lock))) << zone;
        EXPECT_THAT(day, Contains(HasSubstr("is locked out")).Times(1)) << zone;
        ASSERT_EQ(product.Stop(), qor::result::Ok);
    }
}

}  // namespace
}  // namespace wd
