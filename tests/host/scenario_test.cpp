#include "tests/support/scenario_test.h"

#include "tests/support/time_zone.h"

namespace host {
namespace {

// A Windows process cannot choose its zone: a scenario is played in the machine's, whichever it names.
#ifdef _WIN32
constexpr bool ZonesAreChosen = false;
#else
constexpr bool ZonesAreChosen = true;
#endif

TEST(Scenario, AComplaintNamesTheField) {
    const std::string mia = R"({"users": {"mia": {"sid": "S-1-5-21-1-2-3-1001"}}, )";
    const std::pair<std::string, const char*> cases[] = {
        {"{\n\"users\": }", "line 2: "},
        {R"({"users": {"mia": {"sid": "bogus"}}})", "users.mia.sid: must be a SID"},
        {R"({"timeZone": "Mars/Olympus"})", ZonesAreChosen ? "timeZone: no such time zone" : nullptr},
        {R"({"colour": "red"})", "colour: is not a field"},
        {mia + R"("steps": [{}, {"logOn": "max"}]})", "steps[1].logOn: no such user"},
        {mia + R"("steps": [{"logon": "mia"}]})", "steps[0].logon: is not a field"},
        {mia + R"("steps": [{"get": "http://a.test/"}]})", "steps[0].user: is missing"},
        {mia + R"("steps": [{"at": "10:00:00"}, {"at": "09:00:00"}]})", "steps[1].at: lies before"},
        {mia + R"("steps": [{"timeZone": "Mars/Olympus"}]})",
         ZonesAreChosen ? "steps[0].timeZone: no such time zone" : "steps[0].timeZone: cannot be moved here"},
        {mia + R"("steps": [{"at": "2023-02-29 10:00:00"}]})", "steps[0].at: must be a time"},
        {mia + R"("steps": [{"change": {"users": {"mia": {"x": 1}}}}]})",
         "steps[0].change.users.mia.x: is not a field"}};
    for (const auto& row : cases) {
        Host host(wd::Module);
        const auto play = [&] { Player(host).PlayAll(Field::Parse(row.first), [] {}); };
        if (row.second) {
            EXPECT_THAT(play, testing::ThrowsMessage<ScenarioError>(testing::StartsWith(row.second)));
        } else {
            EXPECT_NO_THROW(play()) << row.first;
        }
    }
}

using Product = tests::ScenarioTest;

/// Dhaka's clocks went back at the first instant of 2010 and did not change again that year: at 07:30 the schedule of
/// 08:00-20:00 holds the computer and chess alike, and at 08:01 lets them run.
TEST_F(Product, KeepsTheHoursOfAYearWhoseOnlyChangeIsAtItsFirstInstant) {
    if (!tests::EnterZone("Asia/Dhaka")) GTEST_SKIP() << "runs with TZ=Asia/Dhaka";
    Start(R"({"timeZone": "Asia/Dhaka", "start": "2010-03-01 07:30:00",
              "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"allowed": "08:00-20:00"},
                                "applications": {"limits": {"chess": {"allowed": "08:00-20:00"}}}}}})");
    EXPECT_EQ(Play(R"([{"logOn": "mia"}, {"at": "07:30:30", "user": "mia", "launch": "chess"}, {"at": "07:31:00"}])"),
              (tests::Lines{"07:30:00 mia logs on", "07:30:00 mia computer time starts",
                            "07:30:00 mia final warning: the computer locks at 07:31:00 (schedule)",
                            "07:30:30 mia launches chess", "07:30:30 mia chess is blocked (schedule)",
                            "07:30:30 mia chess is terminated", "07:31:00 mia is locked out",
                            "07:31:00 mia computer time stops (schedule)"}));
    EXPECT_EQ(Play(R"([{"at": "08:01:00", "unlock": "mia"}, {"at": "08:02:00", "user": "mia", "launch": "chess"}])"),
              (tests::Lines{"08:01:00 mia unlocks the screen", "08:01:00 mia computer time starts",
                            "08:02:00 mia launches chess", "08:02:00 mia chess is in use"}));
}

}  // namespace
}  // namespace host
