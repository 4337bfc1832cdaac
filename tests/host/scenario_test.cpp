#include "tests/support/scenario_test.h"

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

}  // namespace
}  // namespace host
