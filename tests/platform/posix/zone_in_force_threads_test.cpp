#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "platform/time_zone.h"

namespace platform {
namespace {

/// Minutes west of UTC in January 2024.
int32_t WinterBias() {
    TimeZoneRules rules;
    EXPECT_EQ(QueryTimeZone(2024, rules), error::None);
    return rules.bias;
}

/// Another library of the process, or the program itself, may move the zone however it likes: by setting TZ with or
/// without telling the C library, by putting an entry of its own, or by removing it. Each thread sees the zone in
/// force at its next question, with no counter of this library's own to raise.
TEST(ZoneInForce, IsTheOneThatTheEnvironmentNamesNowWhoeverChangedIt) {
    if (SelectTimeZone("Europe/Berlin") != error::None) GTEST_SKIP() << "zones cannot move";
    EXPECT_EQ(WinterBias(), -60);

    ASSERT_EQ(setenv("TZ", "Asia/Kolkata", 1), 0);  // tzset is not called
    EXPECT_EQ(WinterBias(), -330);

    static char own[] = "TZ=America/New_York";
    ASSERT_EQ(putenv(own), 0);
    EXPECT_EQ(WinterBias(), 300);
    std::thread([] { EXPECT_EQ(WinterBias(), 300); }).join();

    ASSERT_EQ(setenv("TUTELIX_TEST_OTHER", "1", 1), 0);  // a new entry that is not the zone's moves nothing
    EXPECT_EQ(WinterBias(), 300);

    ASSERT_EQ(setenv("TZ", "UTC", 1), 0);
    ASSERT_EQ(unsetenv("TUTELIX_TEST_OTHER"), 0);
    EXPECT_EQ(WinterBias(), 0);
    ASSERT_EQ(setenv("TZ", "Pacific/Kiritimati", 1), 0);
    EXPECT_EQ(WinterBias(), -840);

    // An environment cleared whole names the machine's zone; the zone named later is read again.
    char** const environment = environ;
    environ = nullptr;
    TimeZoneRules rules;
    EXPECT_EQ(QueryTimeZone(2024, rules), error::None);
    environ = environment;
    EXPECT_EQ(WinterBias(), -840);

    EXPECT_EQ(SelectTimeZone("UTC"), error::None);
    EXPECT_EQ(WinterBias(), 0);
}

}  // namespace
}  // namespace platform
