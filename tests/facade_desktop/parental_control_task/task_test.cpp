#include "facade_desktop/parental_control_task/dumps.h"
#include "facade_desktop/parental_control_task/user_sessions/user_session_events_handler.h"
#include "host/task/records.h"
#include "host/task/search_monitor.h"
#include "tests/support/scenario_test.h"

namespace wd::parental_control {
namespace {

using namespace std::chrono_literals;
using qor::result::AccessDenied;
using qor::result::Ok;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using enum qor::TraceLevel;

struct Task : tests::ScenarioTest {
    Task() {
        Configure(R"({"start": "2024-01-08 10:00:00",
                      "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001"}, "ben": {"sid": "S-1-5-21-1-2-3-1002"}}})");
    }

    /// Has `edit` change the settings of mia and of ben.
    template <class Edit>
    qor::ResultCode Change(Edit edit) {
        TaskSettings settings = product.Settings();
        edit(settings.users[0].settings, settings.users[1].settings);
        return product.SetSettings(settings);
    }

    qor::ResultCode Follow(bool mia, bool ben) {
        return Change([&](auto& hers, auto& his) {
            hers.searchActivityEnabled = mia;
            his.searchActivityEnabled = ben;
        });
    }

    TaskContext UsedDay() {
        const uint32_t today = static_cast<uint32_t>(qor::datetime::LocalDayStart(host.clock.Now()).ToUnixSeconds());
        return {
            .socialNetworkContext = {{.userSid = User("mia").id, .plainItems = {{1, 2}}}},
            .applicationControlContext = {{User("mia").id, today, {{{0xab}, 900, ApplicationUsageContext::NoOutage}}}},
            .computerControlContext = {{User("mia").id, 3000, today, 0}}};
    }

    host::Records& records = host.Get<host::Records>();
    host::SearchMonitor& searches = host.Get<host::SearchMonitor>();
};

TEST_F(Task, SavesEveryMinuteUntilItStops) {
    ASSERT_EQ(product.Start(), Ok);
    EXPECT_THAT(host.clock.timer.Scheduled(), ElementsAre(60000, 3000));
    host.clock.Advance(59s);
    EXPECT_THAT(records.store.Committed(), IsEmpty());

    records.store.FailWith(AccessDenied);
    host.clock.Advance(1s);
    EXPECT_THAT(Errors(), testing::SizeIs(1)) << "a failed save is traced once";
    records.store.FailWith(Ok);
    records.store.Put("stale", "");
    host.clock.Advance(60s);
    EXPECT_THAT(records.store.Committed(), testing::SizeIs(4));
    EXPECT_FALSE(records.store.Committed().contains("stale"));

    EXPECT_EQ(product.Stop(), Ok);
    EXPECT_THAT(host.clock.timer.Scheduled(), IsEmpty());
    EXPECT_THAT(*sessions.events.GetSubscribers(), IsEmpty());
}

TEST_F(Task, ASecondStartChangesNothing) {
    ASSERT_EQ(product.Start(), Ok);
    const auto subscribers = *sessions.events.GetSubscribers();
    EXPECT_EQ(product.Task()->Start(), qor::result::AlreadyDone);
    EXPECT_THAT(host.clock.timer.Scheduled(), ElementsAre(60000, 3000));
    EXPECT_EQ(*sessions.events.GetSubscribers(), subscribers);
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_EQ(product.Stop(), Ok);
}

TEST_F(Task, NeedsItsServicesToBeCreated) {
    const std::pair<qor::InterfaceId, qor::ResultCode> cases[] = {
        {wd::computer_control::IUserSessionController::iid, qor::result::NotImplemented},
        {IContextStorage::iid, qor::result::InterfaceNotSupported},
        {IHostOption::iid, Ok}};
    for (const auto& [service, expected] : cases) {
        host.locator.Withhold({service});
        EXPECT_EQ(product.Start(), expected) << std::hex << service;
        product.Crash();
        EXPECT_TRUE(host.IsModuleIdle());
        host.locator.Withhold({service}, false);
    }
    EXPECT_THAT(host.tracer.Texts(Warning), Contains("BrenmarTask: no UserSessionController available, created dummy"));
}

TEST_F(Task, AStopWithoutAStartLosesNoUsage) {
    records.StoreContext(UsedDay());
    records.serializer.reading.FailWith(AccessDenied);
    EXPECT_EQ(product.Start(), AccessDenied);
    EXPECT_THAT(Errors(), testing::SizeIs(1)) << "a failed load is traced once";
    EXPECT_THAT(host.clock.timer.Scheduled(), IsEmpty());
    EXPECT_EQ(product.Stop(), AccessDenied);
    EXPECT_EQ(records.StoredContext(), UsedDay());

    records.serializer.reading.FailWith(Ok);
    EXPECT_EQ(product.Stop(), Ok);
    EXPECT_EQ(records.StoredContext(), UsedDay());

    EXPECT_EQ(product.Start() | product.Stop() | product.Stop(), Ok);
    EXPECT_EQ(records.StoredContext(), UsedDay());
}

TEST_F(Task, LeavesOutADamagedStoredEntryAndStartsWithTheRest) {
    TaskContext damaged = UsedDay();
    damaged.socialNetworkContext.push_back({});
    damaged.socialNetworkContext[0].contacts.push_back({.userId = u"eve", .kind = 3});
    records.StoreContext(damaged);
    Change([](auto& mia, auto&) { mia.webSiteControlEnabled = true; });

    ASSERT_EQ(product.Start(), Ok);
    EXPECT_THAT(host.clock.timer.Scheduled(), ElementsAre(60000, 3000));
    EXPECT_THAT(*sessions.events.GetSubscribers(), testing::SizeIs(1));
    EXPECT_THAT(pipeline.Registered()->requests, testing::Not(IsEmpty()));
    EXPECT_THAT(host.tracer.Texts(Warning),
                Contains(testing::HasSubstr("Skipped an entry that cannot be converted")).Times(2));
    EXPECT_THAT(Errors(), IsEmpty());

    EXPECT_EQ(product.Stop(), Ok);
    EXPECT_EQ(records.StoredContext(), UsedDay());
}

TEST_F(Task, StopsAndSavesThoughTheHostKeepsItsSubscriptions) {
    Follow(true, true);
    ASSERT_EQ(product.Start(), Ok);
    const auto handler = sessions.events.GetSubscribers()->at(0);
    sessions.events.FailWith(AccessDenied);
    searches.FailWith(AccessDenied);

    EXPECT_EQ(product.Stop(), Ok);
    EXPECT_THAT(Errors(), testing::SizeIs(3));
    EXPECT_FALSE(records.store.Committed().empty());
    product.Crash();
    EXPECT_EQ(handler->OnSessionStart(1), qor::result::NotInitialized);
}

/// A host that keeps the handler of each subscription, whatever it answers.
struct KeepingSessionEvents : host::Service<wd::computer_control::IUserSessionEventsSubscription> {
    qor::ResultCode Subscribe(wd::computer_control::IUserSessionEvents* handler) override {
        kept = handler;
        return answer;
    }
    qor::ResultCode Unsubscribe(wd::computer_control::IUserSessionEvents*) override { return Ok; }

    qor::ResultCode answer = Ok;
    qor::objptr_t<wd::computer_control::IUserSessionEvents> kept;
};

/// A subscription that the host refused fails the start: logons would go unheard. What the host kept leads nowhere
/// once the task is gone.
TEST_F(Task, ARefusedSessionSubscriptionFailsTheStartAndLeavesItsHandlerClosed) {
    KeepingSessionEvents events;
    events.answer = AccessDenied;
    host.locator.Provide<wd::computer_control::IUserSessionEventsSubscription>(events);
    EXPECT_LT(product.Start(), 0);
    ASSERT_TRUE(events.kept);
    product.Stop();
    product.Crash();
    EXPECT_EQ(events.kept->OnSessionStart(1), qor::result::NotInitialized);
    events.kept.reset();
    host.locator.Provide<wd::computer_control::IUserSessionEventsSubscription>(sessions.events);
    EXPECT_EQ(product.Start(), Ok) << "the next start whose subscription is taken is whole";
    EXPECT_THAT(*sessions.events.GetSubscribers(), testing::SizeIs(1));
    EXPECT_EQ(product.Stop(), Ok);
}

/// A host timer that keeps the work of each schedule, whatever it answers.
struct KeepingTimer : host::Service<qor::ITimer> {
    qor::ResultCode ScheduleOnce(qor::IRunnable*, uint32_t) override { return qor::result::NotImplemented; }
    qor::ResultCode ScheduleRepeated(qor::IRunnable* runnable, uint32_t) override {
        kept.emplace_back(runnable);
        return answer;
    }
    qor::ResultCode Cancel(qor::IRunnable*) override { return Ok; }

    qor::ResultCode answer = Ok;
    std::vector<qor::objptr_t<qor::IRunnable>> kept;
};

/// A timer that refused may never run the checks: the start fails, and what the timer kept does nothing once the task
/// is gone. The next start, with a timer that takes its work, is whole.
TEST_F(Task, ARefusedTimerFailsTheStartAndLeavesItsWorkClosed) {
    KeepingTimer timer;
    timer.answer = AccessDenied;
    host.locator.Provide<qor::ITimer>(timer);
    EXPECT_LT(product.Start(), 0);
    ASSERT_THAT(timer.kept, testing::SizeIs(1));
    product.Stop();
    product.Crash();
    const auto committed = records.store.Committed();
    timer.kept[0]->Run();
    EXPECT_EQ(records.store.Committed(), committed);
    host.locator.Provide<qor::ITimer>(host.clock.timer);
    EXPECT_EQ(product.Start(), Ok);
    EXPECT_THAT(host.clock.timer.Scheduled(), ElementsAre(60000, 3000));
    EXPECT_EQ(product.Stop(), Ok);
}

/// A success other than `Ok` is a success: the subscription and the schedules stand, the start is whole, and what
/// they lead to runs until the stop.
TEST_F(Task, AnOddAnswerOfTheSessionEventsOrTheTimerIsASuccess) {
    KeepingSessionEvents events;
    events.answer = qor::result::False;
    KeepingTimer timer;
    timer.answer = qor::result::False;
    host.locator.Provide<wd::computer_control::IUserSessionEventsSubscription>(events);
    host.locator.Provide<qor::ITimer>(timer);
    ASSERT_EQ(product.Start(), Ok);
    ASSERT_TRUE(events.kept);
    EXPECT_NE(events.kept->OnSessionStart(1), qor::result::NotInitialized) << "the handler is open";
    ASSERT_THAT(timer.kept, testing::SizeIs(2));
    const auto committed = records.store.Committed();
    timer.kept[0]->Run();
    EXPECT_NE(records.store.Committed(), committed) << "the context is saved";
    EXPECT_EQ(product.Stop(), Ok);
    EXPECT_EQ(events.kept->OnSessionStart(1), qor::result::NotInitialized);
}

TEST_F(Task, AFailedSessionEventDoesNotHoldUpTheNext) {
    ASSERT_EQ(product.Start(), Ok);
    const auto handler = sessions.events.GetSubscribers()->at(0);
    EXPECT_LT(handler->OnSessionStart(99), 0);
    EXPECT_EQ(handler->OnSessionDestroy(99), Ok);
    EXPECT_THAT(host.tracer.Texts(Warning),
                Contains("Notification about non-registered or already deleted session destroy, skip."));

    host.tracer.Take();
    Play(R"([{"logOn": "mia"}, {"logOff": "mia"}])");
    EXPECT_FALSE(host.tracer.Mentions("non-registered"));
}

TEST_F(Task, ASessionEventTracesWhateverTheTaskRaised) {
    struct Sink : internal::IUserSessionEventsSink {
        void NotifyUserSessionStarted(uint32_t) override { raise(); }
        void NotifyUserSessionStopped(uint32_t) override {}
        void NotifyUserSessionDestroyed(uint32_t) override {}
        std::function<void()> raise;
    } sink;
    const auto handler = qor::CreateSimpleObject<UserSessionEventsHandler>(locator);
    handler->Init(sink);

    const struct {
        std::function<void()> raise;
        qor::ResultCode result;
        std::string trace;
    } cases[] = {
        {[] { throw qor::CheckResultFailedException(AccessDenied, u"refused"); }, AccessDenied,
         "CheckResultFailedException - "},
        {[] { throw std::out_of_range("no such session"); }, qor::result::UnknownException, "no such session"},
        {[] { throw 42; }, qor::result::UnknownException,
         "UserSessionEventsHandler: Session start 5 failed with an exception of unknown kind"},
    };
    for (const auto& [raise, result, trace] : cases) {
        sink.raise = raise;
        EXPECT_EQ(handler->OnSessionStart(5), result) << trace;
        EXPECT_THAT(Errors(), ElementsAre(testing::StartsWith(trace)));
        host.tracer.Take();
        EXPECT_EQ(handler->OnSessionStop(5), Ok) << "a failure holds up no later event";
    }
    handler->Close();
}

TEST_F(Task, TracesPersonalDataOnlyWhenTheHostAllows) {
    TaskSettings settings = product.Settings();
    for (TaskUserSettings* user : {&settings.users[0].settings, &settings.additionalUserSettings[3]}) {
        user->personalInfo = {{u"secret-1", u"secret-2"}};
        user->keywords = {{true, u"secret-3"}};
        user->blackListOfUsers = user->whiteListOfUsers = {{1, "secret-4"}};
    }
    host.tracer.SetLevel(Progress);
    for (bool allowed : {false, true}) {
        product.options.personalInfoInTraces = allowed;
        EXPECT_EQ(product.SetSettings(settings) | product.Start() | product.SetSettings(settings), Ok);
        EXPECT_TRUE(host.tracer.Mentions("== Parental control task settings ==\n{\"isEnabled\":true"));
        EXPECT_THAT(host.tracer.Texts(Progress), Contains("== Parental control task settings end =="));
        EXPECT_EQ(host.tracer.Mentions("secret"), allowed);
        product.Crash();
    }
}

TEST_F(Task, WritesItsContextIntoTraces) {
    QOR_TRACE(&host.tracer, Warning) << TaskContext{.applicationControlContext = {{u"S-1", 5, {{{0xab}, 6, 7}}}},
                                                    .computerControlContext = {{u"S-2", 1, 2, 3}}};
    EXPECT_THAT(host.tracer.Texts(Warning),
                ElementsAre("{applicationControlContext: users: [\n{userSid: S-1, dayStartTime: 5, [\n"
                            "{appId: ab000000000000000000000000000000, usedTime: 6, outageStartTime: 7}\n]}\n]\n"
                            "internetControlContext: userContexts: [\n]\ncomputerControlContext: users: [\n"
                            "{userSid: S-2, dayUsageDuration: 1, dayRecorded: 2, outagePeriodStartTime: 3}\n]\n}\n"));
}

TEST_F(Task, ReportsTheSearchesOfFollowedUsers) {
    const char* bothSearch = R"([{"user": "mia", "search": "http://s.test/?q=a", "results": ["x", "y"]},
                                 {"user": "ben", "search": "http://s.test/?q=b"}])";
    Follow(true, false);
    ASSERT_EQ(product.Start(), Ok);
    EXPECT_THAT(Play(bothSearch), ElementsAre("10:00:00 mia search reported: http://s.test/?q=a (results: 2)"));
    Follow(false, true);
    EXPECT_THAT(Play(bothSearch), ElementsAre("10:00:00 ben search reported: http://s.test/?q=b (results: 0)"));
    product.Stop();
    EXPECT_THAT(Play(bothSearch), IsEmpty());
}

TEST_F(Task, ARefusedSearchSubscriptionIsUndoneAndTriedAgain) {
    searches.refusedUser = User("ben").principalId;
    Follow(true, true);
    EXPECT_EQ(product.Start(), AccessDenied);
    EXPECT_EQ(searches.SubscriptionCount(), 0u);

    product.Stop();
    EXPECT_EQ(Follow(true, false) | product.Start(), Ok);
    EXPECT_EQ(Follow(true, true), AccessDenied);
    searches.refusedUser = {};
    EXPECT_EQ(Follow(true, true), Ok);
    EXPECT_EQ(searches.SubscriptionCount(), 2u);
}

TEST_F(Task, HasOnlyTheBrowsersOfFilteredUsersDecoded) {
    const auto isDecoded = [&](const char* user, const char* program) {
        const auto process =
            host.Get<host::Processes>().Launch(User(user), host.Get<host::Catalogue>().GetApplication(program));
        return pipeline.Send(process->id, host::Request::Get("https://a.test/")).wasFiltered;
    };
    Change([](auto& mia, auto& ben) { mia.webSiteControlEnabled = ben.computerControl.isEnabled = true; });
    ASSERT_EQ(product.Start(), Ok);
    EXPECT_TRUE(isDecoded("mia", "browser"));
    EXPECT_FALSE(isDecoded("mia", "game"));
    EXPECT_FALSE(isDecoded("ben", "browser"));

    const uint64_t cookie = pipeline.Registered()->requests.at(0).cookie;
    Change([](auto& mia, auto&) { mia.allowWhiteListOnly = true; });
    EXPECT_EQ(pipeline.Registered()->requests.at(0).cookie, cookie) << "the same users need no new registration";
    Change([](auto&, auto& ben) { ben.keywordControlEnabled = true; });
    EXPECT_TRUE(isDecoded("ben", "browser"));

    TaskSettings switchedOff = product.Settings();
    switchedOff.isEnabled = false;
    product.SetSettings(switchedOff);
    EXPECT_FALSE(isDecoded("mia", "browser"));
}

}  // namespace
}  // namespace wd::parental_control
