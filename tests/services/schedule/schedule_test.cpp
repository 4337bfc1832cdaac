#include "host/scenario/field.h"
#include "services/schedule/conversion.h"
#include "services/schedule/evaluation.h"
#include "services/schedule/printers.h"
#include "tests/support/host_test.h"
#include "tests/support/time_zone.h"

namespace wd::services {
namespace {

using namespace std::chrono_literals;
using qor::datetime::DateTime;
using Reason = TimeRestrictionReason;
using enum TimeRestrictionResult;

constexpr uint32_t Sunday = 0, Monday = 1, Tuesday = 2;

using Schedule = tests::HostTest;

DateTime At(const std::string& local) {
    return host::Field::Parse('"' + local + '"').Time(DateTime::FromUnixSeconds(1'704'715'200));  // Monday 2024-01-08
}

TimeRestriction Forbidding(int32_t day, uint8_t hour, qor::Vector<DayLimit> limits = {}) {
    TimeRestriction restriction{.weekLimits = std::move(limits)};
    restriction.schedule.SetTimeActivity({day, hour}, false);
    return restriction;
}

TEST_F(Schedule, GivesTheTimeToTheFirstRestriction) {
    const TimeRestriction breaks{.weekLimits = {{Monday, 3600, 1800, 60, true}}};
    const struct {
        const char* name;
        TimeRestriction restriction;
        const char* now;
        TimeUsage usage;
        TimeEvaluation expected;
    } cases[] = {
        {"seconds are ignored", Forbidding(Monday, 13), "10:20:59", {}, {Allowed, 2h + 40min, Reason::Schedule}},
        {"forbidden hour", Forbidding(Monday, 13), "13:59:59", {}, {OutOfSchedule, 0s, Reason::Schedule}},
        {"limit of 0",
         Forbidding(Monday, 13, {{Monday, 0}}),
         "13:00:00",
         {},
         {DayLimitExhausted, 0s, Reason::DayLimit}},
        {"first entry",
         {.weekLimits = {{Tuesday, 1}, {Monday, 900}, {Monday, 2}}},
         "10:00:00",
         {300s},
         {Allowed, 600s, Reason::DayLimit}},
        {"limit before schedule",
         Forbidding(Monday, 11, {{Monday, 3600}}),
         "10:00:00",
         {},
         {Allowed, 1h, Reason::DayLimit}},
        {"break before limit", breaks, "10:00:00", {1800s}, {Allowed, 1800s, Reason::Break}},
        {"break due", breaks, "10:00:00", {3600s, 1800s, At("09:59:59")}, {BreakDue, 0s, Reason::Break}},
        {"in break", breaks, "10:00:59", {0s, 0s, At("10:00:00")}, {InBreak, 0s, Reason::Break}},
        {"break over", breaks, "10:01:00", {0s, 10s, At("10:00:00")}, {Allowed, 1790s, Reason::Break}},
        {"next day added", {.weekLimits = {{Tuesday, 600}}}, "22:00:00", {1h}, {Allowed, 2h + 600s, Reason::DayLimit}},
        {"next day refuses", Forbidding(Tuesday, 0), "22:00:00", {}, {Allowed, 2h, Reason::Schedule}},
        {"last hour runs on", Forbidding(Tuesday, 2), "23:30:00", {}, {Allowed, 30min + 2h + 2h, Reason::Schedule}},
    };
    for (const auto& [name, restriction, now, usage, expected] : cases) {
        const TimeEvaluation found = EvaluateTimeRestriction(restriction, At(now), usage);
        EXPECT_EQ(found, expected) << name << ": " << found.remaining / 1s << " s";
    }
}

TEST_F(Schedule, CountsTheRealHoursOfADaylightChange) {
    if (!tests::EnterZone("Europe/Berlin")) GTEST_SKIP() << "runs with TZ=Europe/Berlin";
    EXPECT_EQ(EvaluateTimeRestriction(Forbidding(Sunday, 4), At("2024-03-31 00:30:00"), {}).remaining, 2h + 30min);
    EXPECT_EQ(EvaluateTimeRestriction(Forbidding(Sunday, 4), At("2024-10-27 00:30:00"), {}).remaining, 4h + 30min);
    const TimeRestriction longerThanTheDay{.weekLimits = {{Sunday, 23 * 3600 + 1800}}};
    EXPECT_EQ(EvaluateTimeRestriction(longerThanTheDay, At("2024-03-31 12:00:00"), {23h}).result, DayLimitExhausted);
}

TEST_F(Schedule, AWholeDayIsNoLimitEvenWhenTheDayHas25Hours) {
    if (!tests::EnterZone("Europe/Berlin")) GTEST_SKIP() << "runs with TZ=Europe/Berlin";
    const TimeRestriction breaksOnly{.weekLimits = {{Sunday, DayLimit::WholeDay, 3600, 600, true}}};
    EXPECT_EQ(EvaluateTimeRestriction({}, At("2024-10-27 22:50:00"), {23h + 50min}),
              (TimeEvaluation{Allowed, 70min + 24h, Reason::Schedule}));
    EXPECT_EQ(EvaluateTimeRestriction(breaksOnly, At("2024-10-27 23:00:00"), {24h, 30min}),
              (TimeEvaluation{Allowed, 30min, Reason::Break}));
}

TEST_F(Schedule, ConvertsAndPrintsTheWeekOfTheTask) {
    parental_control::TaskWeekRestriction week;
    week[0] = {true, 900, false, {{2, 0, 86'400}}, true, 1800, 600};
    week[6] = {false, 900, true, {{2, 0, 7200}, {1, 3600, 10'800}, {2, 36'001, 43'199}}, false, 1800, 600};
    const TimeRestriction converted = ConvertWeekRestriction(week);
    ASSERT_EQ(converted.weekLimits.size(), 7u);
    EXPECT_EQ(converted.weekLimits.back(), (DayLimit{Sunday, 86'400, 0, 0, false}));

    QOR_TRACE(&host.tracer, qor::TraceLevel::Error) << converted;
    EXPECT_TRUE(host.tracer.Mentions(
        "{ \n weekLimits:{ \nMonday :limit:900, outageEnabled:1, outageRegularity:1800, outageDuration:600\n"));
    EXPECT_TRUE(host.tracer.Mentions(
        "\n schedule: \nSunday :01111111 11011111 11111111 \nMonday :11111111 11111111 11111111 \n"));

    for (const uint32_t pastMidnight : {25 * 3600, 256 * 3600}) {
        week[6].periods = {{2, 0, pastMidnight}};
        EXPECT_ANY_THROW(ConvertWeekRestriction(week));
    }
}

}  // namespace
}  // namespace wd::services
