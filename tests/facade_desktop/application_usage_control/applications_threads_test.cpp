/*
 * Runs the application control on several threads at once, against settings that change all the
 * time. Background threads repeat host events such as launches, session locks and clock steps,
 * while the test's own thread sets new settings and checks the results. One test looks for
 * unexpected errors, the other for settings that are out of date.
 */
#include <thread>

#include "host/storage/data_storage.h"
#include "tests/facade_desktop/application_usage_control/fixture.h"

namespace tests {
namespace {

using ApplicationThreads = ApplicationsTest;

// The stop request is looked at only between two runs of the action, so a Lock is always followed
// by its Unlock. Destroying the thread requests the stop and joins, hence whatever the action
// refers to must be declared before it.
std::jthread Repeat(std::function<void()> action) {
    return std::jthread([action](std::stop_token stop) {
        while (!stop.stop_requested()) {
            action();
            std::this_thread::yield();
        }
    });
}

TEST_F(ApplicationThreads, ProcessesRaceWithSettingsTimersUpdatesAndStops) {
    Begin(R"({"limits": {"kart": {"dayLimit": 30}, "talk": {}}, "age": 12})",
          R"("start": "2024-01-08 09:59:00", "usageEvents": true)");
    host.transcript.Mute();
    host.tracer.SetLevel(qor::TraceLevel::Error);
    const uint32_t tomsSession = sessions.LogOn(User("tom"));
    // The system's processes, whose owner cannot be read, are looked at again at each check.
    static const host::User system{.name = "system"};
    processes.Launch(system, App("service"));
    host::DataStorage& storage = host.Get<host::DataStorage>();
    {
        std::vector<std::jthread> threads;
        for (const char* user : {"mia", "tom"}) {
            for (const char* application : {"kart", "talk"}) {
                // The user and the application are looked up here, before the thread starts, and
                // not in each run.
                threads.push_back(Repeat([this, &who = User(user), &what = App(application)] {
                    const auto process = processes.Launch(who, what);
                    events.Focus(*process);
                    processes.Quit(*process);
                }));
            }
        }
        threads.push_back(Repeat([&] { processes.Quit(*processes.Launch(system, App("service"))); }));
        // Ten of these steps make up the 30 s limit of "kart", so limits run out during the race.
        threads.push_back(Repeat([&] { host.clock.Advance(std::chrono::seconds(3)); }));
        threads.push_back(Repeat([&] { storage.Update({}); }));
        threads.push_back(Repeat([&] {
            sessions.Lock(tomsSession);
            sessions.Unlock(tomsSession);
        }));

        auto settings = product.Settings();
        for (int round = 0; round < 30; ++round) {
            for (auto& user : settings.users) user.settings.enableAgeRequirements = round % 2;
            EXPECT_EQ(product.SetSettings(settings), qor::result::Ok);
            // Rounds 0, 5, 10 and so on to 25 go on to a restart, six in all.
            if (round % 5 != 0) continue;
            EXPECT_EQ(product.Stop(), qor::result::Ok);
            EXPECT_EQ(product.Start(), qor::result::Ok);
        }
    }
    host.clock.RunPosted();

    // Computer control may hear of the end of a session whose start came while the task was stopped. The owner of the
    // system's processes is no SID (0x80070539).
    EXPECT_THAT(Errors(), testing::Each(testing::AnyOf(testing::StartsWith("CSessionList: DisonnectSession"),
                                                       testing::HasSubstr("a call failed: 0x80070539"))));
}

TEST_F(ApplicationThreads, ASessionEventNeverBringsBackOlderSettings) {
    Begin(R"({"blackList": "poker"})");
    host.transcript.Mute();
    const uint32_t tomsSession = sessions.LogOn(User("tom"));
    const auto switching = Repeat([&] {
        sessions.Lock(tomsSession);
        sessions.Unlock(tomsSession);
    });

    auto settings = product.Settings();
    for (int round = 0; round < 200; ++round) {
        // Each round reverses the one before, and round 0 lifts the ban that Begin has set.
        // Settings brought back from the previous round therefore always give the wrong answer.
        const bool isForbidden = round % 2;
        for (auto& user : settings.users) user.settings.applications.front().isInBlackList = isForbidden;
        ASSERT_EQ(product.SetSettings(settings), qor::result::Ok);
        std::this_thread::yield();

        // The event alone, for a process that no scan can find first and give a grace period.
        const auto process = host::Make<host::Process>(processes, 1u, User("mia"), App("poker"));
        // Drops the traces of earlier rounds, which would otherwise satisfy the check below.
        host.tracer.Take();
        events.lifetime.Notify(&app_ctrl::IProcessMonitorEvents::OnProcessStarted, process.get());
        // The process was never launched, so an attempt to terminate it finds no pid 1 and leaves
        // this trace. It must appear exactly when the game is forbidden.
        ASSERT_EQ(host.tracer.Mentions("TerminateProcess()/GetProcessByPID(), pid = 1 not found"), isForbidden);
        // Ends process 1 for the module, as the next round uses the same pid again.
        events.lifetime.Notify(&app_ctrl::IProcessMonitorEvents::OnProcessStopped, process.get());
    }
}

}  // namespace
}  // namespace tests
