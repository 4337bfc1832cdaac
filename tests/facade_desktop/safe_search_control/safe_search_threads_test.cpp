/*
 * Four threads keep searching as mia while the rules and dad's settings change thirty times, and
 * each search has to be answered by the product.
 */
#include <thread>

#include "tests/facade_desktop/safe_search_control/safe_search_test.h"

namespace wd::safe_search_control {
namespace {

TEST_F(SafeSearch, NoSearchSlipsThroughUpdatesAndSettingsChanges) {
    StartWith({{"1", "*", "v=0"}});
    // The browser is started once and its process id reused, so the threads only send.
    const uint32_t browser = pipeline.Send(User("mia"), host::Request::Get("http://s.example/")).processId;

    std::vector<std::jthread> searchers;
    for (int count = 0; count < 4; ++count) {
        searchers.emplace_back([&](std::stop_token stop) {
            while (!stop.stop_requested()) {
                ASSERT_EQ(pipeline.Send(browser, host::Request::Get("https://s.example/")).outcome,
                          host::Exchange::Outcome::Answered);
            }
        });
    }
    for (int round = 1; round <= 30; ++round) {
        const std::string rules = RuleBaseOf({{"1", "(s|t).example/*", "v=" + std::to_string(round)}});
        EXPECT_EQ(storage.Update({{RuleBaseName, rules}}), qor::result::Ok);
        // Odd rounds switch dad on and even rounds switch him off. Mia stays on throughout, so
        // there is no moment at which a search may pass.
        Play(round % 2 ? R"({"change": {"users": {"dad": {"safeSearch": true}}}})"
                       : R"({"change": {"users": {"dad": {"safeSearch": false}}}})");
    }
    EXPECT_EQ(Get("mia", "http://s.example/"), "redirect to http://s.example/?v=30");
}

}  // namespace
}  // namespace wd::safe_search_control
