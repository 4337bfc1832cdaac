/*
 * Plays the day in examples/school-day.json with tracing at Detail, and searches each traced
 * record for private fragments that the day itself contains, without regard to ASCII case.
 */
#include <fstream>
#include <sstream>

#include "qor/text/ascii.h"
#include "tests/support/scenario_test.h"

namespace wd {
namespace {

using Traces = tests::ScenarioTest;

TEST_F(Traces, HoldNothingPrivateOfAFamilysDay) {
    const char* const secrets[] = {"elm", "555-1234", "vodka", "k7x9q", "at practice", "ring me", "meet me", "send it"};
    const auto lowered = [](std::string text) {
        std::ranges::transform(text, text.begin(), qor::text::ToAsciiLower<char>);
        return text;
    };
    const std::string day = (std::ostringstream() << std::ifstream("examples/school-day.json").rdbuf()).str();
    // A fragment gone from the example, or a file that did not open, would let the search below
    // pass without testing anything.
    for (const char* secret : secrets) ASSERT_THAT(lowered(day), testing::HasSubstr(secret));

    size_t records = 0;
    host.tracer.SetLevel(qor::TraceLevel::Detail);
    host.tracer.Divert([&](const host::Tracer::Record& record) {
        ++records;
        const std::string text = lowered(record.text);
        for (const char* secret : secrets) EXPECT_EQ(text.find(secret), text.npos) << record.text;
    });
    EXPECT_TRUE(player.PlayAll(Parse(day), [] {}));
    host.ReleaseModuleObjects();
    // Near silence would pass the search too.
    EXPECT_GT(records, 1000u);
}

}  // namespace
}  // namespace wd
