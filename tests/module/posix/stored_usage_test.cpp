#include "host/desktop/catalogue.h"
#include "host/task/records.h"
#include "tests/module/posix/shipped_library.h"

namespace wd {
namespace {

using namespace parental_control;
using testing::Contains;
using tests::Lines;
using tests::ShippedLibrary;

/// An hour a day at the computer and at chess. (The host keeps the internet's usage itself, not in the task's store.)
constexpr const char* AnHourEach = R"({"start": "2024-03-04 15:00:00",
    "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 3600},
                      "applications": {"limits": {"chess": {"dayLimit": 3600}}}}}})";

class StoredUsage : public ShippedLibrary {
protected:
    /// The product starts with `context` stored, and mia logs on and plays chess.
    Lines StartWith(const TaskContext& context) {
        host.Get<host::Records>().StoreContext(context);
        EXPECT_EQ(product.Start(), qor::result::Ok);
        return Play(R"([{"logOn": "mia"}, {"user": "mia", "launch": "chess"}, {"at": "15:02:00"}])");
    }

    uint32_t Today() const {
        return static_cast<uint32_t>(qor::datetime::LocalDayStart(host.clock.Now()).ToUnixSeconds());
    }
};

/// Only a damaged store or another writer holds more than a day of usage, or what wraps when it is added to. The
/// limit stays in force: the day is spent, it is traced, and what is stored back is a spent day, not a sum that
/// wrapped to little.
TEST_F(StoredUsage, ThatNoDayCanHoldIsADaySpent) {
    for (const uint32_t stored : {2'147'483'647u, 2'147'483'648u, 4'294'967'294u, 180'001u}) {
        Configure(AnHourEach);
        const UserId mia = User("mia").id;
        const qor::Hash16 chess = host.Get<host::Catalogue>().GetApplication("chess").hash;
        const uint32_t today = Today();
        const Lines day = StartWith(
            {.applicationControlContext = {{mia, today, {{chess, stored, ApplicationUsageContext::NoOutage}}}},
             .computerControlContext = {{mia, stored, today, 0}}});
        EXPECT_THAT(day, Contains("15:00:00 mia final warning: the computer locks at 15:01:00 (day limit)")) << stored;
        EXPECT_THAT(day, Contains("15:00:00 mia chess is blocked (daily limit)")) << stored;
        // Traced by each control.
        const std::vector<host::Tracer::Record> traced = host.tracer.Take();
        EXPECT_EQ(std::ranges::count_if(traced,
                                        [](const host::Tracer::Record& record) {
                                            return record.text.find("more than a day holds") != std::string::npos;
                                        }),
                  2)
            << stored;
        ASSERT_EQ(product.Stop(), qor::result::Ok);

        // A spent day is 50 hours: a day, and the most that a move of zone keeps it going.
        const TaskContext saved = host.Get<host::Records>().StoredContext();
        ASSERT_EQ(saved.computerControlContext.size(), 1u);
        EXPECT_EQ(saved.computerControlContext[0].dayUsageDuration, 180'000u) << stored;
        ASSERT_EQ(saved.applicationControlContext.size(), 1u);
        EXPECT_THAT(saved.applicationControlContext[0].applications,
                    Contains(testing::Field(&ApplicationUsageContext::usedTime, 180'000u)))
            << stored;
    }
}

/// A break whose stored start lies ahead, as a damaged store or a clock set back leaves it: one a year ahead locks
/// nothing until the clock reaches it, and one five minutes ahead, less than the break, still locks.
TEST_F(StoredUsage, ABreakThatBeginsFurtherAheadThanItLastsIsNone) {
    const struct {
        int64_t ahead;
        bool locks;
    } cases[] = {{365 * 24 * 3600, false}, {300, true}};
    for (const auto& [ahead, locks] : cases) {
        Configure(R"({"start": "2024-03-04 15:00:00",
            "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"break": {"every": 3600, "for": 900}}}}})");
        const uint32_t start = static_cast<uint32_t>(host.clock.Now().ToUnixSeconds() + ahead);
        const Lines day = StartWith({.computerControlContext = {{User("mia").id, 0, Today(), start}}});
        const bool isLocked = std::ranges::any_of(day, [](const std::string& line) {
            return line.find("mia final warning: the computer locks at") != line.npos && line.ends_with("(break)");
        });
        EXPECT_EQ(isLocked, locks) << ahead;
        EXPECT_THAT(day, Contains("15:00:00 mia computer time starts")) << ahead;
        ASSERT_EQ(product.Stop(), qor::result::Ok);
    }
}

}  // namespace
}  // namespace wd
