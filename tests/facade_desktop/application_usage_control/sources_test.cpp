#include "host/storage/data_storage.h"
#include "tests/facade_desktop/application_usage_control/fixture.h"

// What application control does when a source that it may do without fails.

namespace tests {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

using FailingSources = ApplicationsTest;

TEST_F(FailingSources, ADamagedDatabaseAtTheFirstStartLeavesTheOthersInForce) {
    auto& storage = host.Get<host::DataStorage>();
    storage.SetItem("pegi0002.xms", "not a database");
    Begin(R"({"age": 11})");
    EXPECT_EQ(Launch("10:00:00", "kart"),
              (Lines{"10:00:00 mia kart is blocked (age rating)", "10:00:00 mia kart is terminated"}));
    EXPECT_EQ(Launch("10:00:00", "shooter"),
              (Lines{"10:00:00 mia shooter is blocked (age rating)", "10:00:00 mia shooter is terminated"}));
    EXPECT_TRUE(host.tracer.Mentions("Load database failed: "));

    // A sound update replaces them: kart is rated 10 now, and the shooter is not rated.
    EXPECT_THAT(Play(R"({"update": {"pegi0002.xms": false, "pegi0001.xms": {"xml": ")"
                     "<Ratings><Summary Version='2' ApplicationsCount='1' PackageVersion='2'/><Applications>"
                     "<App Id='10000000-0000-0000-0000-000000000001' Age='10'/></Applications></Ratings>"
                     R"("}}})"),
                ElementsAre(Not(HasSubstr("refused"))));
    EXPECT_THAT(Launch("10:01:00", "kart"), IsEmpty());
    EXPECT_THAT(Launch("10:01:00", "shooter"), IsEmpty());
}

TEST_F(FailingSources, ADamagedRatingUpdateIsRefusedAndTheRatingsInForceHold) {
    Begin(R"({"age": 11})");
    EXPECT_THAT(Play(R"({"update": {"pegi0001.xms": {"xml": "<Summary Version='x'/>"}}})"),
                ElementsAre(HasSubstr("update of pegi0001.xms  ->  refused")));
    EXPECT_EQ(Launch("10:00:00", "kart"),
              (Lines{"10:00:00 mia kart is blocked (age rating)", "10:00:00 mia kart is terminated"}));
}

TEST_F(FailingSources, WithoutRatingStorageGamesAreUnratedUntilItOpens) {
    auto& storage = host.Get<host::DataStorage>();
    storage.components.FailWith(qor::result::AccessDenied);
    Begin(R"({"age": 11, "blackList": "poker", "limits": {"chess": {"dayLimit": 900}}})");
    EXPECT_TRUE(host.tracer.Mentions("Application ratings are unavailable (0x80000045)"));
    EXPECT_THAT(Launch("10:00:00", "kart"), IsEmpty());
    EXPECT_EQ(Launch("10:00:00", "poker"),
              (Lines{"10:00:00 mia poker is blocked (black list)", "10:00:00 mia poker is terminated"}));
    EXPECT_EQ(Launch("10:00:00"), Lines{"10:00:00 mia chess is in use"});
    EXPECT_THAT(Until("10:01:00"), IsEmpty());
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("a call failed: 0x80000045 (Access denied)")));

    storage.components.FailWith(qor::result::Ok);
    EXPECT_EQ(Until("10:01:05"), Lines{"10:01:03 mia kart: final warning, closes at 10:03:03 (age rating)"});
    EXPECT_THAT(Until("10:16:00"), Contains("10:15:00 mia chess is terminated"));
    EXPECT_THAT(Launch("10:16:00", "kart"), Contains("10:16:00 mia kart is blocked (age rating)"));
}

TEST_F(FailingSources, ALackOfRatingsIsTracedOnceUntilItEnds) {
    Begin(R"({"age": 11})");
    // The storage holds only the other scheme's databases.
    Play(R"({"change": {"settings": {"ratingSystem": "ESRB"}}})");
    EXPECT_THAT(Launch("10:00:00", "kart"), IsEmpty());
    EXPECT_THAT(Until("10:01:00"), IsEmpty());
    EXPECT_THAT(Errors(), ElementsAre(StartsWith("Application ratings cannot be read: CheckFailedException - the "
                                                 "storage holds no rating database of the scheme. At ")));
    host.tracer.Take();

    EXPECT_THAT(Play(R"({"update": {"esrb0001.xms": {"xml": ")"
                     "<Ratings><Summary Version='1' ApplicationsCount='1' PackageVersion='1'/><Applications>"
                     "<App Id='10000000-0000-0000-0000-000000000001' Age='12'/></Applications></Ratings>"
                     R"("}}})"),
                ElementsAre(Not(HasSubstr("refused"))));
    EXPECT_EQ(Until("10:02:00"), Lines{"10:01:03 mia kart: final warning, closes at 10:03:03 (age rating)"});
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Warning),
                Contains("Application ratings can be read again").Times(1));
}

/// A refusal of usage events, or an odd answer that may mean that no activation will come.
struct WithoutUsageEvents : FailingSources, testing::WithParamInterface<qor::ResultCode> {};

TEST_P(WithoutUsageEvents, EveryApplicationIsInUseFromItsStart) {
    events.usage.FailWith(GetParam());
    Begin(R"({"limits": {"talk": {"dayLimit": 900}}})", R"("start": "2024-01-08 09:59:00", "usageEvents": true)");
    EXPECT_TRUE(host.tracer.Mentions("Process usage events are unavailable"));
    EXPECT_EQ(Launch("10:00:00", "talk"), Lines{"10:00:00 mia talk is in use"});
    EXPECT_THAT(Until("10:20:00"), Contains("10:15:00 mia talk is terminated"));
}

INSTANTIATE_TEST_SUITE_P(FailingSources, WithoutUsageEvents,
                         testing::Values(qor::result::AccessDenied, qor::result::False),
                         [](const auto& info) { return info.param == qor::result::False ? "OddAnswer" : "Refused"; });

/// Nor can application control begin without the host's reserved component, which it hands on and never calls: until
/// the host has it, no application is controlled, and the first check after it comes judges what runs as started.
TEST_F(FailingSources, WithoutTheReservedComponentControlBeginsOnceItComes) {
    const host::Locator::Key reserved{app_ctrl::IReservedComponent::iid};
    host.locator.Withhold(reserved);
    Begin(R"({"blackList": "poker"})");
    EXPECT_THAT(Launch("10:00:00", "poker"), IsEmpty());
    EXPECT_THAT(Until("10:01:00"), IsEmpty());

    host.locator.Withhold(reserved, false);
    EXPECT_EQ(Until("10:01:05"),
              (Lines{"10:01:03 mia poker is blocked (black list)", "10:01:03 mia poker is terminated"}));
}

TEST_F(FailingSources, WithoutTheApplicationInFrontTheScanReportsAll) {
    Begin(R"({"limits": {"talk": {"dayLimit": 900}}})", R"("start": "2024-01-08 09:59:00", "usageEvents": true)");
    EXPECT_THAT(Launch("10:00:00", "talk"), IsEmpty());
    events.FailWith(qor::result::AccessDenied);
    Play(R"({"product": "restart"})");
    EXPECT_THAT(Until("10:20:00"), Contains("10:15:00 mia talk is terminated"));
}

}  // namespace
}  // namespace tests
