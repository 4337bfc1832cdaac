#include "host/desktop/catalogue.h"
#include "host/desktop/sessions.h"
#include "host/task/records.h"
#include "tests/module/posix/oddly_answering.h"
#include "tests/module/posix/shipped_library.h"

namespace wd {
namespace {

using namespace parental_control;
using qor::result::Ok;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using tests::Lines;

/// Mia may not play poker, and may play kart for less than eight minutes a day: its final warning comes after five
/// minutes and fifty seconds.
constexpr const char* PokerForbiddenKartLimited = R"({"start": "2024-03-04 15:00:00",
    "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 3600},
                      "applications": {"blackList": "poker", "limits": {"kart": {"dayLimit": 470}}}},
              "ben": {"sid": "S-1-5-21-1-2-3-1002"}}})";

class TaskStarts : public tests::ShippedLibrary {
protected:
    void SetUp() override {
        ShippedLibrary::SetUp();
        Configure(PokerForbiddenKartLimited);
    }

    /// What the product has stored of mia's day once it has stopped: at the computer, and at kart.
    std::pair<uint32_t, uint32_t> StopAndReadUsage() {
        EXPECT_EQ(product.Stop(), Ok);
        return ReadUsage();
    }

    std::pair<uint32_t, uint32_t> ReadUsage() {
        const TaskContext stored = host.Get<host::Records>().StoredContext();
        const qor::Hash16 kart = host.Get<host::Catalogue>().GetApplication("kart").hash;
        uint32_t computer = 0, application = 0;
        if (stored.computerControlContext.size() == 1) computer = stored.computerControlContext[0].dayUsageDuration;
        if (stored.applicationControlContext.size() == 1) {
            for (const ApplicationUsageContext& used : stored.applicationControlContext[0].applications) {
                if (used.appId == kart) application = used.usedTime;
            }
        }
        return {computer, application};
    }

    static bool WarnsOfPoker(const Lines& lines) {
        return std::ranges::any_of(
            lines, [](const std::string& line) { return line.find("poker: final warning") != line.npos; });
    }
};

/// A second `Start` of a task that runs is refused, and changes nothing: the timers, the session events and the
/// controls go on, and the day's usage is counted once. A second `Stop` costs nothing either.
TEST_F(TaskStarts, ASecondStartChangesNothing) {
    ASSERT_EQ(product.Start(), Ok);
    Play(R"([{"logOn": "mia"}, {"user": "mia", "launch": "kart"}, {"at": "15:05:30"}])");
    EXPECT_EQ(product.Task()->Start(), qor::result::AlreadyDone);

    const Lines after = Play(R"([{"user": "mia", "launch": "poker"}, {"at": "15:06:00"}])");
    EXPECT_THAT(after, Contains("15:05:30 mia poker is blocked (black list)"));
    EXPECT_THAT(after, Contains(HasSubstr("mia kart: final warning, closes at")));
    EXPECT_EQ(StopAndReadUsage(), std::pair(360u, 360u));
    Play(R"({"at": "15:07:00"})");
    EXPECT_EQ(product.Task()->Stop(), Ok);
    EXPECT_EQ(ReadUsage(), std::pair(360u, 360u));
}

/// A start that fails at its last step, the subscription to logons, leaves the controls that it started in force, and
/// hears of no logon: mia logs on, and plays poker and kart unseen. Whatever begins her application control then
/// finds them running, and judges them as started: poker is closed at once, with no warning of a game found running,
/// and kart, within its limit, goes on.
class AfterAFailedStart : public TaskStarts {
protected:
    /// `begin` gives the lines that it played. The subscription is answered with `answer`: a refusal fails the start,
    /// an odd answer does not (see `AfterAnOddAnswer`).
    Lines Begin(const std::function<Lines()>& begin, qor::ResultCode answer = qor::result::AccessDenied) {
        sessions.events.FailWith(answer);
        const qor::ResultCode started = product.Start();
        EXPECT_EQ(qor::Failed(started), qor::Failed(answer)) << started;
        sessions.events.FailWith(Ok);

        Lines day = Play(R"([{"logOn": "mia"}, {"user": "mia", "launch": "poker"}, {"user": "mia", "launch": "kart"},
                             {"at": "15:01:00"}])");
        EXPECT_THAT(day, Not(Contains(HasSubstr("poker is"))));
        std::ranges::move(begin(), std::back_inserter(day));
        std::ranges::move(Play(R"({"at": "15:02:00"})"), std::back_inserter(day));
        EXPECT_FALSE(WarnsOfPoker(day)) << testing::PrintToString(day);
        EXPECT_THAT(day, Contains(EndsWith("mia poker is terminated")));
        EXPECT_THAT(day, Not(Contains(testing::AnyOf(HasSubstr("kart is blocked"), HasSubstr("kart is terminated")))));
        return day;
    }
};

TEST_F(AfterAFailedStart, AChangeOfSettingsJudgesWhatItFindsAsStarted) {
    Begin([&] { return Play(R"({"change": {"users": {"ben": {"safeSearch": true}}}})"); });
    EXPECT_EQ(StopAndReadUsage().second, 60u);
}

/// Session events that answer the subscription with `False` and never tell: each check finds what they did not tell.
/// Mia's logon gets her computer time and her application control within a check, which judges what it finds as
/// started: poker is closed at once, with no warning of a game found running, and kart counts from the check. Her
/// logoff stops her computer time within a check, and her next logon starts it again.
TEST_F(TaskStarts, AfterAnOddAnswerOfSessionEventsEachCheckFindsWhatTheyDidNotTell) {
    sessions.events.FailWith(qor::result::False);
    ASSERT_EQ(product.Start(), Ok);
    sessions.events.FailWith(Ok);

    const Lines day = Play(R"([{"logOn": "mia"}, {"user": "mia", "launch": "poker"}, {"user": "mia", "launch": "kart"},
                               {"at": "15:00:03"}])");
    EXPECT_THAT(day, Contains("15:00:03 mia computer time starts"));
    EXPECT_THAT(day, Contains("15:00:03 mia poker is terminated"));
    EXPECT_FALSE(WarnsOfPoker(day)) << testing::PrintToString(day);
    EXPECT_THAT(day, Not(Contains(testing::AnyOf(HasSubstr("kart is blocked"), HasSubstr("kart is terminated")))));

    const Lines later = Play(R"([{"at": "15:05:00"}, {"user": "mia", "launch": "poker"}, {"logOff": "mia"},
                                 {"at": "15:05:03"}, {"at": "15:20:00"}, {"logOn": "mia"}, {"at": "15:20:03"}])");
    EXPECT_THAT(later, Contains("15:05:00 mia poker is blocked (black list)"));
    EXPECT_THAT(later, Contains("15:05:03 mia computer time stops"));
    EXPECT_THAT(later, Contains("15:20:03 mia computer time starts"));
    EXPECT_EQ(StopAndReadUsage(), std::pair(300u, 297u));
}

/// Two minutes are left of mia's day at the computer when she logs on unheard: her computer locks at its limit.
TEST_F(TaskStarts, AfterAnOddAnswerOfSessionEventsTheComputerLocksAtItsLimit) {
    Configure(R"({"users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 120}}}})");
    sessions.events.FailWith(qor::result::False);
    ASSERT_EQ(product.Start(), Ok);
    sessions.events.FailWith(Ok);

    const Lines day = Play(R"([{"logOn": "mia"}, {"at": "15:10:00"}])");
    EXPECT_THAT(day, Contains(HasSubstr("mia final warning: the computer locks at")));
    EXPECT_THAT(day, Contains(EndsWith("mia is locked out"))) << testing::PrintToString(day);
    // Locked, her session is no longer active: the check that finds it so stops her computer time.
    const auto locked = std::ranges::find_if(day, [](const std::string& line) { return line.ends_with("locked out"); });
    EXPECT_THAT(std::vector(locked, day.end()), Contains(HasSubstr("mia computer time stops")));
    EXPECT_LE(StopAndReadUsage().first, 183u);
}

/// Session events that answer `False`, and tell of a logon and a logoff only after a check has found them: each is
/// handled once, and the day is counted once.
TEST_F(TaskStarts, AfterAnOddAnswerALateEventFindsItsChangeHandled) {
    using computer_control::IUserSessionEvents;
    host::Subscribers<computer_control::IUserSessionEventsSubscription, IUserSessionEvents> late;
    tests::OddlyAnswering events(late, true);
    host.locator.Provide<computer_control::IUserSessionEventsSubscription>(events);
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    ASSERT_EQ(product.Start(), Ok);

    Lines day = Play(R"([{"logOn": "mia"}, {"user": "mia", "launch": "kart"}, {"at": "15:00:03"}])");
    late.Notify(&IUserSessionEvents::OnSessionStart, 1u);
    std::ranges::move(Play(R"([{"at": "15:05:30"}, {"user": "mia", "launch": "poker"}, {"at": "15:06:00"},
                               {"logOff": "mia"}, {"at": "15:06:03"}])"),
                      std::back_inserter(day));
    late.Notify(&IUserSessionEvents::OnSessionStop, 1u);
    late.Notify(&IUserSessionEvents::OnSessionDestroy, 1u);
    std::ranges::move(Play(R"({"at": "15:07:00"})"), std::back_inserter(day));

    EXPECT_THAT(day, Contains(HasSubstr("computer time starts")).Times(1)) << testing::PrintToString(day);
    EXPECT_THAT(day, Contains(HasSubstr("computer time stops")).Times(1));
    EXPECT_THAT(day, Contains("15:05:30 mia poker is blocked (black list)"));
    EXPECT_THAT(day, Contains(HasSubstr("mia kart: final warning, closes at")));
    EXPECT_EQ(std::ranges::count_if(host.tracer.Texts(qor::TraceLevel::Progress),
                                    [](const std::string& text) {
                                        return text.starts_with("application usage control state changed to 1");
                                    }),
              1);
    EXPECT_EQ(StopAndReadUsage(), std::pair(360u, 357u));
}

/// Session events that answer `False` and tell of each logon all the same: mia's control begins at her logon, and
/// poker is blocked at its launch.
TEST_F(TaskStarts, AnOddAnswerOfSessionEventsThatTellLeavesControlWhole) {
    tests::OddlyAnswering events(sessions.events, true);
    host.locator.Provide<computer_control::IUserSessionEventsSubscription>(events);
    ASSERT_EQ(product.Start(), Ok);
    const Lines day = Play(R"([{"logOn": "mia"}, {"user": "mia", "launch": "kart"}, {"at": "15:05:30"},
                               {"user": "mia", "launch": "poker"}, {"at": "15:06:00"}])");
    EXPECT_THAT(day, Contains("15:05:30 mia poker is blocked (black list)"));
    EXPECT_THAT(day, Contains(HasSubstr("mia kart: final warning, closes at")));
    EXPECT_FALSE(WarnsOfPoker(day));
    EXPECT_EQ(StopAndReadUsage(), std::pair(360u, 360u));
}

/// With no `Stop` between them, as a scenario plays it: the host's second start reaches the task.
TEST_F(AfterAFailedStart, ASecondStartJudgesWhatItFindsAsStarted) {
    Begin([&] {
        const Lines started = Play(R"({"product": "start"})");
        EXPECT_THAT(started, Contains("15:01:00 product starts"));
        return started;
    });
    EXPECT_TRUE(product.IsTaskStarted());
    EXPECT_EQ(StopAndReadUsage().second, 60u);
}

/// The start after the failed one cannot save what the failed one counted, and answers that failure with every control
/// stopped; the next one is still the start after a failed one.
TEST_F(AfterAFailedStart, AStartThatCannotSaveLeavesTheNextOneLate) {
    host::Records::Store& store = host.Get<host::Records>().store;
    Begin([&] {
        store.FailWith(qor::result::AccessDenied);
        Lines day = Play(R"({"product": "start"})");
        EXPECT_THAT(day, ElementsAre(StartsWith("15:01:00 product starts  ->  ")));
        store.FailWith(Ok);
        std::ranges::move(Play(R"([{"at": "15:01:30"}, {"product": "start"}])"), std::back_inserter(day));
        return day;
    });
    EXPECT_EQ(StopAndReadUsage().second, 30u);
}

/// After a failed start and a whole one, every limit holds, and the day is counted once: from mia's logon to the stop.
TEST_F(TaskStarts, AStartAfterAFailedOneIsWhole) {
    sessions.events.FailWith(qor::result::AccessDenied);
    ASSERT_NE(product.Start(), Ok);
    sessions.events.FailWith(Ok);
    ASSERT_EQ(product.Start(), Ok);
    EXPECT_EQ(product.Task()->Start(), qor::result::AlreadyDone);
    EXPECT_EQ(product.Start(), qor::result::AlreadyDone);

    const Lines day = Play(R"([{"logOn": "mia"}, {"user": "mia", "launch": "kart"}, {"at": "15:05:30"},
                               {"user": "mia", "launch": "poker"}, {"at": "15:06:00"}])");
    EXPECT_THAT(day, Contains("15:00:00 mia computer time starts"));
    EXPECT_THAT(day, Contains("15:05:30 mia poker is blocked (black list)"));
    EXPECT_THAT(day, Contains(HasSubstr("mia kart: final warning, closes at")));
    EXPECT_EQ(StopAndReadUsage(), std::pair(360u, 360u));
}

/// A start whose checks cannot be scheduled leaves in force what it started before: poker is blocked at its launch,
/// and mia's computer time is counted, at each saving of the day's usage, until the stop.
TEST_F(TaskStarts, AStartWhoseChecksCannotBeScheduledStillJudgesLaunchesAndCountsComputerTime) {
    Play(R"({"logOn": "mia"})");
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    host.tracer.Divert([&](const host::Tracer::Record& record) {
        if (record.text.find("Initializing rules checker") != record.text.npos) {
            host.clock.timer.FailWith(qor::result::AccessDenied);
        }
    });
    ASSERT_NE(product.Start(), Ok);
    host.clock.timer.FailWith(Ok);
    host.tracer.Divert({});

    const Lines day = Play(R"([{"user": "mia", "launch": "kart"}, {"at": "15:05:30"},
                               {"user": "mia", "launch": "poker"}, {"at": "15:09:00"}])");
    EXPECT_THAT(day, Contains("15:05:30 mia poker is blocked (black list)"));
    EXPECT_EQ(StopAndReadUsage().first, 540u);
}

/// Mia is at the computer when a start fails at its last step: what the failed start started counts her day, and a
/// whole start neither loses that nor counts it twice.
TEST_F(TaskStarts, AStartAfterAFailedOneKeepsWhatTheFailedOneCounted) {
    Play(R"({"logOn": "mia"})");
    sessions.events.FailWith(qor::result::AccessDenied);
    ASSERT_NE(product.Start(), Ok);
    sessions.events.FailWith(Ok);
    Play(R"([{"user": "mia", "launch": "kart"}, {"at": "15:05:30"}])");
    ASSERT_EQ(product.Start(), Ok);

    const Lines after = Play(R"([{"user": "mia", "launch": "poker"}, {"at": "15:06:00"}])");
    EXPECT_THAT(after, Contains("15:05:30 mia poker is blocked (black list)"));
    EXPECT_THAT(after, Contains(HasSubstr("mia kart: final warning, closes at")));
    EXPECT_EQ(StopAndReadUsage(), std::pair(360u, 360u));
}

}  // namespace
}  // namespace wd
