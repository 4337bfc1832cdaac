#include "computer_control/time_provider.h"
#include "host/computer/computer_time.h"
#include "host/task/records.h"
#include "tests/support/scenario_test.h"

namespace {

using namespace wd::parental_control::computer_control;
using testing::Contains;

class TaskComputerControl : public tests::ScenarioTest {
protected:
    TaskComputerControl() {
        Configure(R"({"start": "2024-01-15 10:00:00",
                      "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 3600}}}})");
    }

    uint32_t StoredUsage() {
        const auto users = host.Get<host::Records>().StoredContext().computerControlContext;
        return users.size() == 1 ? users[0].dayUsageDuration : UINT32_MAX;
    }
};

TEST_F(TaskComputerControl, CountsOnAcrossStopsRestartsAndCrashes) {
    product.Start();
    Play(R"([{"logOn": "mia"}, {"at": "10:10:30", "product": "stop"}])");
    EXPECT_EQ(StoredUsage(), 630u);

    // A second stop finds the control idle, and must not charge the pause.
    Play(R"([{"at": "11:00:00", "product": "stop"}, {"product": "start"}, {"at": "11:10:00", "product": "restart"}])");
    EXPECT_EQ(StoredUsage(), 1230u);

    Play(R"({"at": "11:20:00", "product": "crash"})");
    EXPECT_EQ(StoredUsage(), 1830u);
    EXPECT_THAT(Play(R"({"at": "12:00:00"})"), Contains("11:49:33 mia is locked out"));
    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Warning), Contains("Internet usage control is not available"));
}

TEST_F(TaskComputerControl, DoesNotMissALogonDuringItsStart) {
    using namespace wd::computer_control;
    struct LateSubscription : host::Service<IUserSessionEventsSubscription> {
        LateSubscription(host::Sessions& sessions, const host::User& user) : sessions(sessions), user(user) {}

        qor::ResultCode Subscribe(IUserSessionEvents* subscriber) override {
            sessions.LogOn(user);
            return sessions.events.Subscribe(subscriber);
        }
        qor::ResultCode Unsubscribe(IUserSessionEvents* subscriber) override {
            return sessions.events.Unsubscribe(subscriber);
        }

        host::Sessions& sessions;
        const host::User& user;
    } subscription(sessions, User("mia"));
    host.locator.Provide<IUserSessionEventsSubscription>(subscription);

    EXPECT_EQ(product.Start(), qor::result::Ok);
    EXPECT_THAT(Play(R"({"at": "11:01:00"})"), Contains("11:00:03 mia is locked out"));
    Play(R"({"logOff": "mia"})");
    EXPECT_FALSE(host.tracer.Mentions("non-registered"));
    product.Crash();
    host.locator.Provide<IUserSessionEventsSubscription>(sessions.events);
}

TEST_F(TaskComputerControl, AStopWithAFailingClockKeepsTheStoredUsage) {
    product.Start();
    Play(R"([{"logOn": "mia"}, {"at": "10:10:30"}])");
    host.clock.FailWith(qor::result::NotReady);
    product.Stop();
    EXPECT_EQ(StoredUsage(), 600u);
}

TEST_F(TaskComputerControl, IsNotCreatedWithoutItsServices) {
    for (const qor::InterfaceId id :
         {wd::time_control::IDateTimeProvider::iid, wd::time_control::ITimeCorrectorProvider::iid,
          IComputerControlRequestResolver::iid, IUserSessionStartedEventSink::iid,
          IUserSessionWarningCancelledEventSink::iid}) {
        host.locator.Withhold({id});
        EXPECT_TRUE(qor::Failed(product.Start())) << std::hex << id;
        host.locator.Withhold({id}, false);
        product.Crash();
    }

    host.clock.corrector.FailWith(qor::result::NotReady);
    EXPECT_EQ(product.Start(), qor::result::NotReady);
}

TEST_F(TaskComputerControl, LetsGoOfTheHostsClockWithTheTask) {
    product.Start();
    EXPECT_NO_THROW(ComputerControl::Now());
    product.Crash();
    EXPECT_THROW(ComputerControl::Now(), qor::CheckFailedException);
    EXPECT_THROW(ComputerControl::ToLocalTime(0), qor::CheckFailedException);
}

}  // namespace
