/*
 * Sets threads that advance the clock, send traffic and lock and unlock sessions against a test
 * thread that keeps swapping settings and restarting the product, whose four calls per round must
 * each return Ok.
 */
#include <thread>

#include "host/computer/computer_time.h"
#include "tests/support/scenario_test.h"

namespace {

using namespace std::chrono_literals;
using UsageTimeRaces = tests::ScenarioTest;

TEST_F(UsageTimeRaces, ChecksMeetSessionEventsTrafficAndSettings) {
    // At 3 s a step, 100 steps from 23:50 reach the end of mia's allowed period at 23:55, and 200
    // reach midnight.
    Start(R"({"start": "2024-01-15 23:50:00",
              "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "internet": {"dayLimit": 100},
                                "computer": {"dayLimit": 90, "allowed": "08:00-23:55"}},
                        "leo": {"sid": "S-1-5-21-1-2-3-1002", "internet": {"break": {"every": 20, "for": 10}},
                                "computer": {"dayLimit": 0, "askToBlock": true}}}})");
    host.transcript.Mute();
    const auto strict = product.Settings();
    const host::User* const users[] = {&User("mia"), &User("leo")};
    for (const host::User* user : users) pipeline.Send(*user, host::Request::Get("http://news.example/"));

    // Declared after the users, so destroyed first: each jthread's destructor requests a stop and
    // joins.
    std::vector<std::jthread> threads;
    const auto repeat = [&](auto action) {
        // The action is copied, since the parameter is gone once repeat returns.
        threads.emplace_back([action](std::stop_token stop) {
            for (; !stop.stop_requested(); std::this_thread::yield()) action();
        });
    };
    repeat([this] { host.clock.Advance(3s); });
    for (const host::User* user : users) {
        repeat([this, user] { pipeline.Send(*user, host::Request::Get("http://news.example/")); });
        // The logon runs here, before its thread starts, so each thread switches only its own
        // session.
        repeat([this, session = sessions.LogOn(*user)] {
            sessions.Lock(session);
            sessions.Unlock(session);
        });
    }

    for (uint32_t round = 0; round < 60; ++round) {
        host.Get<host::ComputerTime>().resolution = static_cast<ComputerControl::BlockResolution>(round % 3);
        EXPECT_EQ(product.SetSettings({}), qor::result::Ok);
        EXPECT_EQ(product.SetSettings(strict), qor::result::Ok);
        EXPECT_EQ(product.Stop(), qor::result::Ok);
        EXPECT_EQ(product.Start(), qor::result::Ok);
        std::this_thread::sleep_for(1ms);
    }
}

}  // namespace
