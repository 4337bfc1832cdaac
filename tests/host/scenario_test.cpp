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
         "steps[0].change.users.mia.x: is not a field"},
        {mia + R"("steps": [{"setClock": "2106-01-01 00:00:00"}]})",
         "steps[0].setClock: is not a time that the product's clock can hold"},
        {R"({"users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "sid": "S-1-5-21-1-2-3-1002"}}})",
         "users.mia.sid: is given twice"},
        {mia + R"("steps": [{}, {"at": "10:00:00", "logOn": "mia", "at": "11:00:00"}]})",
         "steps[1].at: is given twice"},
        {mia + R"("steps": [[], {"update": {"a.xms": {"xml": "<a/>"}, "a.xms": false}}]})",
         "steps[1].update.a.xms: is given twice"}};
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

/// A user whom a change removes may be named again once another change has put it back, with its SID: its session
/// went on meanwhile.
TEST(Scenario, NamesAUserAgainThatAChangePutsBack) {
    Host host(wd::Module);
    std::vector<std::string> lines;
    EXPECT_TRUE(Player(host).PlayAll(
        Field::Parse(R"({"start": "2024-03-04 15:00:00", "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001"}},
                         "steps": [{"logOn": "mia"}, {"at": "15:01:00", "change": {"users": {"mia": null}}},
                                   {"at": "15:02:00", "change": {"users": {"mia": {"sid": "S-1-5-21-1-2-3-1001"}}}},
                                   {"at": "15:03:00", "logOff": "mia"}]})"),
        [&] { std::ranges::move(host.transcript.TakeTexts(), std::back_inserter(lines)); }));
    EXPECT_THAT(lines, testing::Contains("15:03:00 mia logs off")) << testing::PrintToString(lines);
}

using Product = tests::ScenarioTest;

/// Every step is read before the first one plays, and each change with it, but a change takes effect only when it
/// comes: the black list holds from then on, and a user whom it adds may be named by the steps after it.
TEST(Scenario, AChangeReadBeforehandTakesEffectWhenItComes) {
    Host host(wd::Module);
    std::vector<std::string> lines;
    EXPECT_TRUE(Player(host).PlayAll(
        Field::Parse(R"({"start": "2024-03-04 15:00:00", "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001"}},
                         "steps": [{"logOn": "mia"}, {"at": "15:01:00", "user": "mia", "launch": "poker"},
                                   {"at": "15:02:00", "change": {"users": {
                                       "mia": {"applications": {"blackList": "poker"}},
                                       "leo": {"sid": "S-1-5-21-1-2-3-1002"}}}},
                                   {"at": "15:03:00", "logOn": "leo"}, {"user": "leo", "launch": "poker"},
                                   {"at": "15:04:00", "user": "mia", "launch": "poker"}]})"),
        [&] { std::ranges::move(host.transcript.TakeTexts(), std::back_inserter(lines)); }));

    const auto change = std::ranges::find(lines, "15:02:00 settings change");
    ASSERT_NE(change, lines.end()) << testing::PrintToString(lines);
    const auto blocked = [](const std::string& line) { return line.find("is blocked") != line.npos; };
    EXPECT_TRUE(std::none_of(lines.begin(), change, blocked)) << testing::PrintToString(lines);
    EXPECT_THAT(
        std::vector(change, lines.end()),
        testing::AllOf(testing::Contains("15:03:00 leo logs on"), testing::Contains("15:03:00 leo launches poker"),
                       testing::Contains("15:04:00 mia poker is blocked (black list)"),
                       testing::Not(testing::Contains(testing::StartsWith("15:03:00 leo poker is blocked")))));
}

/// What can be known only as a step comes is refused then, before the step has done anything.
TEST_F(Product, RefusesAStepThatCannotPlayBeforeItActs) {
    Start(R"({"start": "2024-03-04 15:00:00", "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001"}}})");
    const std::pair<const char*, const char*> cases[] = {
        {R"({"at": "14:00:00", "user": "mia", "launch": "chess"})", "at: lies before the step above it"},
        {R"({"lock": "mia"})", "lock: that user is not logged on"},
        {R"({"user": "mia", "quit": "chess"})", "quit: that application is not running"}};
    for (const auto& [step, complaint] : cases) {
        EXPECT_THAT([&] { Play(step); }, testing::ThrowsMessage<ScenarioError>(testing::HasSubstr(complaint)));
        EXPECT_THAT(host.transcript.TakeTexts(), testing::IsEmpty()) << step;
    }
}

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
