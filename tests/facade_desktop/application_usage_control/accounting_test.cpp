#include "tests/facade_desktop/application_usage_control/fixture.h"
#include "tests/support/time_zone.h"

namespace tests {
namespace {

using testing::Contains;
using testing::IsEmpty;

using ApplicationAccounts = ApplicationsTest;

TEST_F(ApplicationAccounts, UsedTimeSurvivesASwitchOfUsersAndARestart) {
    Begin(Limit900);
    Launch("10:00:00");
    Play(R"([{"at": "10:04:00", "logOn": "tom"}, {"lock": "mia"}, {"at": "10:30:00", "unlock": "mia"}])");

    // This time she is in no settings when the context is saved, nor when it is loaded.
    Play(R"([{"at": "10:34:00", "lock": "mia"}, {"product": "restart"}, {"product": "restart"},
             {"at": "11:00:00", "unlock": "mia"}])");
    EXPECT_THAT(Until("11:10:00"), Contains("11:07:00 mia chess is terminated"));
}

TEST_F(ApplicationAccounts, UsedTimeSurvivesNobodyBeingControlledAndANewCategorizer) {
    Begin(Limit900);
    Launch("10:00:00");
    Play(R"([{"at": "10:04:00", "lock": "mia"}, {"at": "11:00:00", "unlock": "mia"}, {"at": "11:04:00"}])");
    ChangeRules(R"({"age": 6})");
    EXPECT_THAT(Until("11:20:00"), Contains("11:11:00 mia chess is terminated"));
}

TEST_F(ApplicationAccounts, ACrashLosesAtMostAMinute) {
    Begin(Limit900);
    Launch("10:00:00");
    Play(R"({"at": "10:04:57", "product": "crash"})");
    EXPECT_THAT(StoredSeconds(), testing::AllOf(testing::Ge(297u - 60), testing::Le(297u)));
}

class ApplicationDays : public ApplicationsTest,
                        public testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(ApplicationDays, UsageLastsTheWholeLocalDayAndNoLonger) {
    const auto& [today, tomorrow] = GetParam();
    Begin(Limit900, R"("timeZone": "Europe/Berlin", "start": ")" + today + " 00:00:00\"");
    Launch("00:00:00");
    Until("00:20:00");
    Play(R"([{"setClock": "23:58:00"}, {"product": "restart"}])");
    EXPECT_THAT(Launch("23:58:30"), Contains("23:58:30 mia chess is blocked (daily limit)"));

    // At midnight the usage is still unclaimed.
    Play(R"({"product": "restart"})");
    EXPECT_EQ(Launch(tomorrow + " 00:00:03"), Lines{"00:00:03 mia chess is in use"});
    Until("00:01:03");
    EXPECT_EQ(StoredSeconds(), 60u);
}

INSTANTIATE_TEST_SUITE_P(, ApplicationDays,
                         testing::Values(std::pair("2024-01-08", "2024-01-09"), std::pair("2024-03-31", "2024-04-01"),
                                         std::pair("2024-10-27", "2024-10-28")));

TEST_F(ApplicationAccounts, AnApplicationWithoutALimitRunsThroughADayOf25Hours) {
    Begin("{}", R"("timeZone": "Europe/Berlin", "start": "2024-10-27 00:00:00")");
    Launch("00:00:00", "poker");
    EXPECT_THAT(Until("2024-10-28 00:10:00"), IsEmpty());
}

TEST_F(ApplicationAccounts, MidnightResetsRunningAndEndedApplications) {
    Begin(Limit900, R"("start": "2024-01-08 23:50:00")");
    Launch("23:50:00", "poker");
    Quit("23:55:00", "poker");
    Launch("23:55:00");
    Until("2024-01-09 00:02:00");
    EXPECT_EQ(StoredSeconds(), 120u);
}

TEST_F(ApplicationAccounts, AClockThatStepsBackCountsAsNoTime) {
    Begin(Limit900);
    Launch("10:00:00");
    Play(R"([{"at": "10:01:00", "setClock": "09:00:00"}, {"at": "09:01:03"}])");
    EXPECT_EQ(StoredSeconds(), 120u);

    // An earlier day takes nothing away either.
    Play(R"([{"product": "start"}, {"setClock": "2024-01-07 23:00:00"}, {"at": "23:01:03"}])");
    EXPECT_EQ(StoredSeconds(), 180u);
}

TEST_F(ApplicationAccounts, AClockSetBackOverMidnightGivesNoDayTwice) {
    Begin(Limit900);
    Launch("10:00:00");
    Until("2024-01-09 10:00:00");
    Launch("10:00:00");
    EXPECT_THAT(Until("10:20:00"), Contains("10:15:00 mia chess is terminated"));

    Play(R"({"setClock": "2024-01-08 23:50:00"})");
    EXPECT_THAT(Launch("23:50:00"), Contains("23:50:00 mia chess is blocked (daily limit)"));
    EXPECT_THAT(Launch("2024-01-09 00:00:03"), Contains("00:00:03 mia chess is blocked (daily limit)"));
    Play(R"({"product": "restart"})");
    EXPECT_THAT(Launch("00:01:00"), Contains("00:01:00 mia chess is blocked (daily limit)"));
    EXPECT_EQ(Launch("2024-01-10 00:00:03"), Lines{"00:00:03 mia chess is in use"});
}

/// Any user may move the zone from UTC+14 to UTC-12, which shows the day before again, and then the same date a second
/// time: Tuesday, once spent in Kiritimati, gives nothing more in UTC-12, whose Wednesday is a new day.
TEST_F(ApplicationAccounts, AZoneMovedBack26HoursGivesTheDateSpentNoSecondAllowance) {
    if (!EnterZone("Pacific/Kiritimati")) GTEST_SKIP() << "runs in a process that may change its zone";
    Begin(Limit900, R"("timeZone": "Pacific/Kiritimati", "start": "2024-01-09 09:59:00")");
    Launch("10:00:00");
    EXPECT_THAT(Until("10:20:00"), Contains("10:15:00 mia chess is terminated"));

    ASSERT_EQ(platform::SelectTimeZone("Etc/GMT+12"), platform::error::None);  // 2024-01-08 08:20:00 now
    EXPECT_THAT(Launch("08:30:00"), Contains("08:30:00 mia chess is blocked (daily limit)"));
    EXPECT_THAT(Launch("21:59:00"), Contains("21:59:00 mia chess is blocked (daily limit)"));
    EXPECT_THAT(Launch("2024-01-09 00:00:03"), Contains("00:00:03 mia chess is blocked (daily limit)"));
    EXPECT_THAT(Launch("23:59:00"), Contains("23:59:00 mia chess is blocked (daily limit)"));
    EXPECT_EQ(Launch("2024-01-10 00:00:03"), Lines{"00:00:03 mia chess is in use"});
}

/// Set a year ahead by mistake at 10:10, and right again at 10:20 of that day. The 597 s from the first check after the
/// jump to 10:20 come back with the clock, and the days after begin as usual, after a restart too.
TEST_F(ApplicationAccounts, AClockOnceAYearAheadFreezesNoLimit) {
    Begin(R"({"limits": {"chess": {"dayLimit": 1800}}})");
    Launch("10:00:00");
    Play(R"([{"at": "10:10:00", "setClock": "2025-01-08 10:10:00"},
             {"at": "10:20:00", "setClock": "2024-01-08 10:20:00"}])");
    // 1800 - 597 = 1203 s are left at the first check, at 10:20:03.
    EXPECT_THAT(Until("10:45:00"),
                testing::IsSupersetOf({"10:30:06 mia chess: warning, closes at 10:40:06 (daily limit)",
                                       "10:40:06 mia chess is terminated"}));

    Play(R"({"product": "restart"})");
    Launch("2024-01-09 10:00:00");
    EXPECT_THAT(Until("10:35:00"),
                testing::IsSupersetOf({"10:20:00 mia chess: warning, closes at 10:30:00 (daily limit)",
                                       "10:30:00 mia chess is terminated"}));
    EXPECT_EQ(Launch("2024-01-10 10:00:00"), Lines{"10:00:00 mia chess is in use"});
}

struct Sleep {
    std::string launch, sleep, wake;
    std::string warning;  ///< ten minutes before the end of the 3,000 s left
    long gapsTraced;

    friend void PrintTo(const Sleep& sleep, std::ostream* out) { *out << sleep.sleep << " to " << sleep.wake; }
};

class ApplicationSleep : public ApplicationsTest, public testing::WithParamInterface<Sleep> {};

/// Ten minutes of chess, and the lid shut with the game open. A gap between two checks of 48 s is a late timer.
TEST_P(ApplicationSleep, IsNoUse) {
    const auto& [launch, sleep, wake, warning, gapsTraced] = GetParam();
    Begin(R"({"limits": {"chess": {"dayLimit": 3600}}})");
    Launch(launch);
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    Play("{\"at\": \"" + sleep + "\", \"setClock\": \"" + wake + "\"}");
    EXPECT_THAT(Until(warning.substr(0, 8)), Contains(warning));
    EXPECT_EQ(std::ranges::count_if(host.tracer.Texts(qor::TraceLevel::Progress),
                                    [](const std::string& text) { return text.starts_with("No use counted"); }),
              gapsTraced);
}

INSTANTIATE_TEST_SUITE_P(, ApplicationSleep,
                         testing::Values(Sleep{"12:50:00", "13:00:00", "17:00:00",
                                               "17:40:03 mia chess: warning, closes at 17:50:03 (daily limit)", 1},
                                         Sleep{"21:50:00", "22:00:00", "2024-01-09 08:00:00",
                                               "08:50:03 mia chess: warning, closes at 09:00:03 (daily limit)", 1},
                                         Sleep{"12:50:00", "13:00:00", "13:00:45",
                                               "13:40:00 mia chess: warning, closes at 13:50:00 (daily limit)", 0}));

struct Pause {
    std::string launch, sleep, wake;
    std::string warning, finalWarning, end;  ///< of the break that is due after 3,600 s of use

    friend void PrintTo(const Pause& pause, std::ostream* out) { *out << pause.sleep << " to " << pause.wake; }
};

class ApplicationBreaks : public ApplicationsTest, public testing::WithParamInterface<Pause> {};

/// An hour of chess, then a break of ten minutes; the lid is shut with the game open. Only use counts towards the
/// break, and a pause at least as long as the break is one.
TEST_P(ApplicationBreaks, FallDueAfterAnHourOfUse) {
    const auto& [launch, sleep, wake, warning, finalWarning, end] = GetParam();
    Begin(R"({"limits": {"chess": {"break": {"every": 3600, "for": 600}}}})");
    Launch(launch);
    Play("{\"at\": \"" + sleep + "\", \"setClock\": \"" + wake + "\"}");
    EXPECT_EQ(Until(end.substr(0, 8)), (Lines{warning + " mia chess: warning, closes at " + end + " (break)",
                                              finalWarning + " mia chess: final warning, closes at " + end + " (break)",
                                              end + " mia chess is terminated", end + " mia chess: warning withdrawn",
                                              end + " mia chess is no longer in use (break)"}));
}

// 1. Four hours asleep, after 3,000 s of use: the break is taken, and the next hour counts from 17:00:03.
// 2. Five minutes asleep, after 1,200 s: no use, and no break; 1,800 s are left from 12:35:03.
// 3. A timer 45 s late: use. 1,248 s have been used at 12:30:48.
// 4. The same over midnight, which does not end the stretch: 1,212 s have been used at 00:00:12.
INSTANTIATE_TEST_SUITE_P(, ApplicationBreaks,
                         testing::Values(Pause{"12:10:00", "13:00:00", "17:00:00", "17:50:03", "17:58:03", "18:00:03"},
                                         Pause{"12:10:00", "12:30:00", "12:35:00", "13:05:03", "13:13:03", "13:15:03"},
                                         Pause{"12:10:00", "12:30:00", "12:30:45", "13:00:00", "13:08:00", "13:10:00"},
                                         Pause{"23:40:00", "23:59:30", "2024-01-09 00:00:09", "00:30:00", "00:38:00",
                                               "00:40:00"}));

TEST_F(ApplicationAccounts, AdditionalTimeIsKeptWhoeverAsksForIt) {
    Begin(Limit900);
    Launch("10:00:00");
    Until("10:00:57");
    control.additionalTime.seconds = 300;  // the next to ask is the saving of the context
    EXPECT_THAT(Until("10:20:00"), Contains("10:10:00 mia chess is terminated"));
}

TEST_F(ApplicationAccounts, OneOfTwoLogonSessionsStopsWithoutEndingControl) {
    Begin(Limit900);
    const uint32_t second = sessions.LogOn(User("mia"));
    Launch("10:00:00");
    sessions.Lock(second);
    EXPECT_THAT(Until("10:15:00"), Contains("10:15:00 mia chess is terminated"));
}

TEST_F(ApplicationAccounts, AStopDuringARescanEndsTheSession) {
    Begin(Limit900);
    Launch("10:00:00");
    const auto process = Running();
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    host.tracer.Divert([&](const host::Tracer::Record& record) {
        if (!record.text.ends_with("Enumerator created")) return;
        events.lifetime.Notify(&app_ctrl::IProcessMonitorEvents::OnProcessStopped, process.get());
    });
    EXPECT_THAT(ChangeRules("{}"), Contains("10:00:00 mia chess is no longer in use"));
    host.tracer.Divert({});
}

TEST_F(ApplicationAccounts, AClosedApplicationUsesNoTimeAfterAFailure) {
    Begin(Limit900);
    Launch("10:00:00");
    processes.FailWith(qor::result::AccessDenied);
    EXPECT_EQ(product.SetSettings(product.Settings()), qor::result::AccessDenied);
    processes.FailWith(qor::result::Ok);
    EXPECT_EQ(Quit("10:01:00"), Lines{"10:01:00 mia chess is no longer in use"});

    Launch("10:02:00");
    Until("10:03:00");
    host.clock.FailWith(qor::result::AccessDenied);
    Quit("10:03:00");
    host.clock.FailWith(qor::result::Ok);
    Until("10:10:00");
    EXPECT_EQ(StoredSeconds(), 120u);
}

TEST_F(ApplicationAccounts, AStopThatCannotCollectTheUsageKeepsWhatIsStored) {
    Begin(R"({"limits": {"chess": {"break": {"every": 300, "for": 60}}}})");
    Launch("10:00:00");
    Launch("10:07:00");
    Until("10:07:30");

    host.clock.corrector.FailWith(qor::result::AccessDenied);  // needed to save the start of the break
    EXPECT_EQ(StoredSeconds(), 300u);
    EXPECT_TRUE(events.lifetime.GetSubscribers()->empty());
}

TEST_F(ApplicationAccounts, ASubscriptionThatTheHostKeepsLeadsNowhere) {
    Begin(Limit900, R"("start": "2024-01-08 09:59:00", "usageEvents": true)");
    Launch("10:00:00");
    Until("10:00:30");
    events.lifetime.FailWith(qor::result::AccessDenied);
    EXPECT_EQ(StoredSeconds(), 30u);
    EXPECT_TRUE(events.usage.GetSubscribers()->empty());
    EXPECT_EQ(events.lifetime.GetSubscribers()->at(0)->OnProcessStopped(Running().get()), qor::result::Unexpected);
}

TEST_F(ApplicationAccounts, AFacadeThatCannotBeMadeLeavesNoSubscriptionAndLosesNoUsage) {
    Begin(Limit900, R"("start": "2024-01-08 09:59:00", "usageEvents": true)");
    Launch("10:00:00");
    Play(R"({"at": "10:00:30", "lock": "mia"})");
    processes.FailWith(qor::result::AccessDenied);  // the scan of the running processes
    Play(R"({"unlock": "mia"})");
    EXPECT_TRUE(events.lifetime.GetSubscribers()->empty());
    EXPECT_TRUE(events.usage.GetSubscribers()->empty());
    processes.FailWith(qor::result::Ok);
    EXPECT_EQ(StoredSeconds(), 30u);
}

}  // namespace
}  // namespace tests
