#include <thread>

#include "tests/support/scenario_test.h"

namespace wd::parental_control {
namespace {

using TaskRaces = tests::ScenarioTest;

TEST_F(TaskRaces, StopAndReleaseMeetTimersAndSessionEvents) {
    Configure(R"({"users": {"mia": {"sid": "S-1-5-21-1-2-3-1001"}}})");
    TaskSettings settings = product.Settings();
    TaskUserSettings& mia = settings.users[0].settings;
    mia.applicationControlEnabled = mia.computerControl.isEnabled = mia.socialNetworkControlEnabled = true;
    mia.webSiteControlEnabled = mia.searchActivityEnabled = true;
    host.transcript.Mute();

    const std::jthread timers([&](std::stop_token stop) {
        while (!stop.stop_requested()) host.clock.Advance(std::chrono::minutes(1));
    });
    const std::jthread logons([&](std::stop_token stop) {
        while (!stop.stop_requested()) sessions.LogOff(sessions.LogOn(User("mia")));
    });

    for (int round = 0; round < 40; ++round) {
        const auto task = host.locator.Create<app_core::task_manager::task::ITask>(class_id::BrenmarTask);
        qor::query_interface_cast<ITaskConstruct>(task)->Construct(settings);
        ASSERT_EQ(task->Start(), qor::result::Ok);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (round % 2 == 0) {
            ASSERT_EQ(task->Stop(), qor::result::Ok);
        }
    }
}

}  // namespace
}  // namespace wd::parental_control
