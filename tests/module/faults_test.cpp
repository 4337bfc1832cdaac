#include "host/task/records.h"
#include "tests/module/family.h"
#include "tests/support/scenario_test.h"

namespace wd {
namespace {

using namespace parental_control;

/// One short run of the whole product, in which something goes wrong.
class Ordeal {
public:
    Ordeal() {
        player_.Configure(host::Field::Parse(tests::EveryControl, "examples"));
        const UserId& mia = host.Get<host::Users>().Named("mia").id;
        const auto today = static_cast<uint32_t>(qor::datetime::LocalDayStart(host.clock.Now()).ToUnixSeconds());
        const qor::Hash16 kart = host.Get<host::Catalogue>().GetApplication("kart").hash;
        records_.StoreContext(
            {.socialNetworkContext = {{.userSid = mia, .plainItems = {{1, 2}}}},
             .applicationControlContext = {{mia, today, {{kart, UsedSeconds, ApplicationUsageContext::NoOutage}}}},
             .computerControlContext = {{mia, UsedSeconds, today, 0}}});
    }

    /// Afterwards the library can unload, and nothing that was stored has been lost.
    void Endure() {
        host::Product& product = host.Get<host::Product>();
        product.Start();
        for (const host::Field& step : host::Field::Parse(tests::EveryControlActs).Items()) Play(step);
        product.Stop();
        host.ReleaseModuleObjects();
        EXPECT_TRUE(host.IsModuleIdle()) << testing::PrintToString(host::ReferenceFaults());

        const TaskContext stored = records_.StoredContext();
        ASSERT_EQ(stored.socialNetworkContext.size(), 1u);
        EXPECT_THAT(stored.socialNetworkContext[0].plainItems, testing::Contains(SocialNetworkPlainItem{1, 2}));
        ASSERT_EQ(stored.computerControlContext.size(), 1u);
        EXPECT_GE(stored.computerControlContext[0].dayUsageDuration, UsedSeconds);
        ASSERT_EQ(stored.applicationControlContext.size(), 1u);
        EXPECT_THAT(stored.applicationControlContext[0].applications,
                    testing::Contains(testing::Field(&ApplicationUsageContext::usedTime, testing::Ge(UsedSeconds))));
    }

    host::Host host{Module};

private:
    static constexpr uint32_t UsedSeconds = 600;

    /// The host may raise over a result that it was given, but no exception of the module's may reach it.
    void Play(const host::Field& step) {
        try {
            player_.Play(step);
        } catch (const qor::Exception& error) {
            EXPECT_THAT(error.File(), testing::HasSubstr("/host/"));
        }
    }

    host::Player player_{host};
    host::Records& records_ = host.Get<host::Records>();
};

TEST(Faults, EachAllocationFailsInTurn) {
    size_t allocations = 0;
    {
        Ordeal undisturbed;
        const size_t before = undisturbed.host.allocator.Requests();
        undisturbed.Endure();
        allocations = undisturbed.host.allocator.Requests() - before;
    }
    ASSERT_GT(allocations, 100u);
    for (size_t failing = 1; failing <= allocations && !HasFailure(); ++failing) {
        SCOPED_TRACE(testing::Message() << "allocation " << failing << " of " << allocations);
        Ordeal ordeal;
        ordeal.host.allocator.FailRequest(failing);
        ordeal.Endure();
    }
}

TEST(Faults, EachServiceIsAbsentAndThenFailsInTurn) {
    const auto services = Ordeal().host.locator.Keys();
    for (const host::Locator::Key& service : services) {
        for (bool isAbsent : {true, false}) {
            SCOPED_TRACE(testing::Message() << (isAbsent ? "absent: 0x" : "failing: 0x") << std::hex << service.id);
            Ordeal ordeal;
            ordeal.host.tracer.SetLevel(qor::TraceLevel::Detail);
            if (isAbsent) {
                ordeal.host.locator.Withhold(service);
            } else {
                ordeal.host.locator.Break(service, qor::result::AccessDenied);
            }
            ordeal.Endure();
        }
    }
}

}  // namespace
}  // namespace wd
