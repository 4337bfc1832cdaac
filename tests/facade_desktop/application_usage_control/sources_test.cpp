#include "host/storage/data_storage.h"
#include "tests/facade_desktop/application_usage_control/fixture.h"

// What application control does when a source that it may do without fails.

namespace tests {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using FailingSources = ApplicationsTest;

TEST_F(FailingSources, ADamagedRatingUpdateIsRefusedAndTheRatingsInForceHold) {
    Begin(R"({"age": 11})");
    EXPECT_THAT(Play(R"({"update": {"pegi0001.xms": {"xml": "<Summary Version='x'/>"}}})"),
                ElementsAre(HasSubstr("update of pegi0001.xms  ->  refused")));
    EXPECT_EQ(Launch("10:00:00", "kart"),
              (Lines{"10:00:00 mia kart is blocked (age rating)", "10:00:00 mia kart is terminated"}));
}

}  // namespace
}  // namespace tests
