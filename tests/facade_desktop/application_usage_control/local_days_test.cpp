#include <algorithm>
#include <cctype>
#include <string>

#include "tests/facade_desktop/application_usage_control/fixture.h"
#include "tests/support/time_zone.h"

namespace tests {
namespace {

struct Saturday {
    const char* zone;
    const char* date;
    const char* sundayStart;  ///< the first moment of the next day, on the wall clock
    const char* tenPastSundayStart;

    friend void PrintTo(const Saturday& saturday, std::ostream* out) { *out << saturday.zone << " " << saturday.date; }
};

class ApplicationLocalDays : public ApplicationsTest, public testing::WithParamInterface<Saturday> {};

/// An hour's limit begun at 22:40 ends at 23:40 however the night goes on: ten and two minutes before, the child is
/// warned. A game played over midnight counts for the Sunday only from the Sunday's first moment.
TEST_P(ApplicationLocalDays, ASaturdayEndsAtItsMidnightAndTheSundayStartsAtItsFirstMoment) {
    const auto& [zone, date, sundayStart, tenPastSundayStart] = GetParam();
    if (!EnterZone(zone)) GTEST_SKIP() << "runs with TZ=" << zone;
    Begin(R"({"limits": {"chess": {"dayLimit": 3600}, "kart": {"dayLimit": 7200}}})",
          "\"timeZone\": \"" + std::string(zone) + "\", \"start\": \"" + date + " 22:39:00\"");
    EXPECT_EQ(Launch("22:40:00"), Lines{"22:40:00 mia chess is in use"});
    EXPECT_EQ(Until("23:45:00"), (Lines{"23:30:00 mia chess: warning, closes at 23:40:00 (daily limit)",
                                        "23:38:00 mia chess: final warning, closes at 23:40:00 (daily limit)",
                                        "23:40:00 mia chess is terminated", "23:40:00 mia chess: warning withdrawn",
                                        "23:40:00 mia chess is no longer in use (daily limit)"}));

    EXPECT_EQ(Launch("23:59:00", "kart"), Lines{"23:59:00 mia kart is in use"});
    EXPECT_EQ(Launch(sundayStart), Lines{std::string(sundayStart).substr(11) + " mia chess is in use"});
    Quit(tenPastSundayStart);
    Quit(tenPastSundayStart, "kart");
    EXPECT_EQ(StoredSeconds(), 600u + 600u);
}

// Santiago's and São Paulo's clocks go from 23:59:59 on these Saturdays to 01:00 on the Sunday.
INSTANTIATE_TEST_SUITE_P(, ApplicationLocalDays,
                         testing::Values(Saturday{"America/Santiago", "2024-09-07", "2024-09-08 01:00:00", "01:10:00"},
                                         Saturday{"America/Santiago", "2024-09-14", "2024-09-15 00:00:00", "00:10:00"},
                                         Saturday{"America/Sao_Paulo", "2018-11-03", "2018-11-04 01:00:00",
                                                  "01:10:00"}),
                         // Named by zone and date, such as America_Santiago_2024_09_07, so that a filter picks a zone.
                         [](const testing::TestParamInfo<Saturday>& info) {
                             std::string name = std::string(info.param.zone) + "_" + info.param.date;
                             std::replace_if(
                                 name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace
}  // namespace tests
