/*
 * Drives the internet time control with a clock that the tests set by hand. Create hands over
 * settings and a stored context, BrowseAt moves the clock and asks for a verdict as a browsing
 * session would, and CheckAt moves it and runs the periodic check. What happened is then read from
 * the verdicts, the transcript and the context, which can be given to a second Create to play a
 * restart. The cases cover limits, breaks, idle time, clock and zone changes, damaged stores and
 * failing services.
 */
#include "facade_desktop/parental_control_task/context/context_converters/internet_usage_control.h"
#include "facade_desktop/parental_control_task/internet_usage_control/internet_usage_control_impl.h"
#include "host/http/pipeline.h"
#include "host/internet/internet_time.h"
#include "tests/support/host_test.h"
#include "tests/support/time_zone.h"

namespace wd::internet_usage_control {
namespace {

using namespace std::chrono_literals;
using services::DayLimit;
using std::chrono::seconds;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Reason = InternetUsageBlockReason;
using Verdict = InternetUsageControlVerdict;

const UserId Mia = u"S-1-5-21-1-2-3-1001";
constexpr Verdict Allowed{};
// Limits and used time are in seconds.
constexpr DayLimit OneHour{.limit = 3600};

constexpr Verdict Blocked(Reason reason) {
    return {RecommendedAction::Block, reason};
}

/// Since Monday, 2024-01-15 00:00 UTC.
constexpr DateTime At(seconds time) {
    // Negative times reach back into the days before that Monday, as the zone and year tests do.
    return DateTime::FromUnixSeconds(1'705'276'800) + time;
}

UserSettingsList ForMia(DayLimit everyDay) {
    UserSettings mia{Mia};
    // The parameter is a copy and serves as its own counter, giving seven entries, days 0 to 6,
    // that differ in nothing but the day.
    for (everyDay.dayOfWeek = 0; everyDay.dayOfWeek < 7; ++everyDay.dayOfWeek) {
        mia.settings.weekSchedule.weekLimits.push_back(everyDay);
    }
    return {mia};
}

/// A facade over the module's own services, with checks only at the times that a test names.
class InternetUsage : public tests::HostTest {
protected:
    InternetUsage() {
        host.Get<host::Users>().Add("mia", Mia);
        host.clock.Set(At(12h));
    }

    qor::ResultCode Create(const UserSettingsList& settings, const UserContextList& context = {}) {
        const auto factory = host.locator.Create<IInternetUsageControlFactory>(class_id::InternetUsageControlFactory);
        // The code is returned unchecked, since one test wants the creation to fail. A second call
        // replaces the control, with no Stop before it unless the test makes one.
        const qor::ResultCode answer =
            factory->CreateInternetUsageControl(&settings, &dependencies, &context, control.put());
        manager = qor::query_interface_cast<IInternetUsageControlManager>(control);
        return answer;
    }

    // Setting the clock comes first, for the verdict depends on the time at the call. Tests that
    // expect an error code call CheckSession themselves.
    Verdict BrowseAt(seconds time, const UserId& user = Mia) {
        host.clock.Set(At(time));
        return qor::Fetch(*control, &IInternetUsageControl::CheckSession, &user);
    }

    void CheckAt(seconds time) {
        host.clock.Set(At(time));
        EXPECT_EQ(control->CheckActivity(), qor::result::Ok);
    }

    void SetSettings(const UserSettingsList& settings) { EXPECT_EQ(manager->SetSettings(&settings), qor::result::Ok); }
    UserContextList Context() { return qor::Fetch(*manager, &IInternetUsageControlManager::GetContext); }
    // Needs at least one user in the context. With mia alone in settings and context, the first
    // entry is hers.
    int32_t UsedTime() { return Context().front().usedTime; }
    std::vector<std::string> Told() { return host.transcript.TakeTexts(); }

    // Must stay above dependencies, which takes an address inside it; members are initialised in
    // the order of their declaration.
    host::InternetTime& product = host.Get<host::InternetTime>();
    InternetUsageControlDependencies dependencies{&product.events, &host.clock, &host.clock.corrector};
    qor::objptr_t<IInternetUsageControl> control;
    qor::objptr_t<IInternetUsageControlManager> manager;
};

TEST_F(InternetUsage, WarnsOfTheTrueEndAndThenBlocks) {
    // Of 3600 s, 2900 are used, so 700 s remain and the end falls at 12:11:40. The warning is due
    // 600 s before that, at 12:01:40.
    Create(ForMia(OneHour), {{Mia, At(0h), 2900}});
    for (seconds time = 12h; time < 12h + 700s; ++time) ASSERT_EQ(BrowseAt(time), Allowed);
    EXPECT_EQ(UsedTime(), 2900 + 699);  // the running session's time is saved too, for a crash to keep
    EXPECT_EQ(BrowseAt(12h + 700s), Blocked(Reason::DayLimitReached));
    EXPECT_EQ(BrowseAt(13h), Blocked(Reason::DayLimitReached));
    EXPECT_THAT(Told(), ElementsAre("12:00:00 mia internet time starts",
                                    "12:01:40 mia warning: internet time ends at 12:11:40 (day limit)",
                                    "12:11:40 mia the internet is refused (day limit)",
                                    "12:11:40 mia internet time since 12:00:00 stops (day limit)",
                                    "13:00:00 mia the internet is refused (day limit)"));
    // Time spent refused is not charged: the use stays at the limit although the last request came
    // at 13:00.
    EXPECT_EQ(UsedTime(), 3600);
    EXPECT_EQ(BrowseAt(24h), Allowed);
}

/// The task saves the context now and then; a crash starts the control again from the last one saved, at 12:40 here.
TEST_F(InternetUsage, ACrashKeepsTheTimeOfTheRunningSession) {
    Create(ForMia(OneHour));
    for (seconds time = 12h; time <= 12h + 40min; time += 1min) ASSERT_EQ(BrowseAt(time), Allowed);
    const UserContextList saved = Context();
    EXPECT_EQ(saved.front().usedTime, 40 * 60);

    // No Stop comes first, as in a crash. The minute from 12:40 to 12:41 falls between the two
    // controls and is charged to nobody, so the 20 minutes left run from 12:41 to 13:01.
    Create(ForMia(OneHour), saved);
    for (seconds time = 12h + 41min; time < 13h + 1min; time += 1min) ASSERT_EQ(BrowseAt(time), Allowed);
    EXPECT_EQ(BrowseAt(13h + 1min), Blocked(Reason::DayLimitReached));
}

TEST_F(InternetUsage, ThePeriodicCheckWarnsAndEndsButReportsNoBlock) {
    // 3600 - 3400 leaves 200 s, hence the end at 12:03:20 in both warnings.
    Create(ForMia(OneHour), {{Mia, At(0h), 3400}});
    BrowseAt(12h);
    CheckAt(12h + 3s);
    SetSettings(ForMia(OneHour));
    // The check ends the session at the limit. No refusal is told, because nobody asked to browse
    // at that moment.
    CheckAt(12h + 200s);
    EXPECT_THAT(Told(), ElementsAre("12:00:00 mia internet time starts",
                                    "12:00:00 mia warning: internet time ends at 12:03:20 (day limit)",
                                    "12:00:03 mia warning: internet time ends at 12:03:20 (day limit)",
                                    "12:03:20 mia internet time since 12:00:00 stops (day limit)"));
}

TEST_F(InternetUsage, ChargesASessionOnlyUntilItFallsIdleAndOnlyForToday) {
    // Each case has 1000 s stored and then 100 s of browsing up to lastActivity, which makes 1100
    // s. A silent session is charged for at most 300 s more. With the last activity at 23:59 it
    // falls idle at 00:04, so 240 s belong to the new day.
    const struct {
        seconds lastActivity, noticed;
        int32_t used;
    } cases[] = {
        {12h, 12h + 299s, 1399},     // still running
        {12h, 12h + 300s, 1400},     // 100 s of activity, and the idle period
        {12h, 15h, 1400},            // asleep for hours
        {22h, 24h + 7h, 0},          // asleep overnight
        {24h - 60s, 24h + 7h, 240},  // idle soon after midnight
        {12h, 12h - 40s, 1100},      // the clock steps back, and takes no use away
    };
    for (const auto& [lastActivity, noticed, used] : cases) {
        Create(ForMia({}), {{Mia, At(0h), 1000}});
        BrowseAt(lastActivity - 100s);
        BrowseAt(lastActivity);
        CheckAt(noticed);
        EXPECT_EQ(UsedTime(), used) << noticed.count();
    }
}

TEST_F(InternetUsage, AClockSetBackOverMidnightGivesNoDayTwice) {
    // The clock shows Tuesday noon at first and Monday evening afterwards, so the control meets a
    // date older than the one it has charged.
    Create(ForMia(OneHour));
    for (seconds time = 24h + 12h; time <= 24h + 12h + 50min; time += 1min) ASSERT_EQ(BrowseAt(time), Allowed);

    // Tuesday's 50 minutes stay used on Monday evening, with the nine since, and when Tuesday comes again.
    for (seconds time = 24h - 10min; time < 24h; time += 1min) ASSERT_EQ(BrowseAt(time), Allowed);
    EXPECT_EQ(UsedTime(), 59 * 60);
    // Midnight adds the tenth minute, 59 + 1 = 60, and no fresh hour, because Tuesday was already
    // in use. Wednesday, at 48h, is the first date not yet reached.
    EXPECT_EQ(BrowseAt(24h), Blocked(Reason::DayLimitReached));
    EXPECT_EQ(UsedTime(), 60 * 60);
    EXPECT_EQ(BrowseAt(24h + 10min), Blocked(Reason::DayLimitReached));
    EXPECT_EQ(BrowseAt(48h), Allowed);
}

/// Any user may move the zone from UTC+14 to UTC-12, which shows the day before again, and then the same date a second
/// time: Monday, once spent in Kiritimati, gives nothing more in UTC-12, whose Tuesday is a new day.
TEST_F(InternetUsage, AZoneMovedBack26HoursGivesTheDateSpentNoSecondAllowance) {
    // The zone belongs to the whole process, so the test is skipped where it may not be changed.
    if (!tests::EnterZone("Pacific/Kiritimati")) GTEST_SKIP() << "runs in a process that may change its zone";
    constexpr seconds Evening = -4h;  // Sunday 20:00 UTC, Monday 10:00 in Kiritimati
    Create(ForMia(OneHour));
    // Sixty requests, from 0 to 59 minutes, charge 59 minutes; the request at the full hour brings
    // the 60th and is refused.
    for (seconds time = Evening; time < Evening + 1h; time += 1min) ASSERT_EQ(BrowseAt(time), Allowed);
    EXPECT_EQ(BrowseAt(Evening + 1h), Blocked(Reason::DayLimitReached));

    // The sign in Etc names is reversed: Etc/GMT+12 lies twelve hours behind UTC. It is 21:00 UTC
    // on Sunday, thus 09:00 there.
    ASSERT_EQ(platform::SelectTimeZone("Etc/GMT+12"), platform::error::None);  // Sunday 09:00 now
    EXPECT_EQ(BrowseAt(Evening + 1h + 1min), Blocked(Reason::DayLimitReached));
    EXPECT_EQ(BrowseAt(Evening + 15h + 59min), Blocked(Reason::DayLimitReached));  // Sunday 23:59
    EXPECT_EQ(BrowseAt(Evening + 16h + 5min), Blocked(Reason::DayLimitReached));   // Monday 00:05
    EXPECT_EQ(BrowseAt(Evening + 39h + 59min), Blocked(Reason::DayLimitReached));  // Monday 23:59
    // 40 h 5 min after Sunday 20:00 UTC is Tuesday 12:05 UTC, or 00:05 in this zone: the first
    // date later than the Monday that was spent.
    EXPECT_EQ(BrowseAt(Evening + 40h + 5min), Allowed);                            // Tuesday 00:05
}

/// Set a year ahead by mistake at 10:10, and right again at 10:20 of that day. The ten minutes come back with the
/// clock, and the days after begin as usual, after a restart too.
TEST_F(InternetUsage, AClockOnceAYearAheadFreezesNoLimit) {
    // 2024 is a leap year, so 366 days lead from 8 January 2024 to the same date in 2025.
    constexpr seconds January8 = -7 * 24h, AYear = 366 * 24h;
    const UserSettingsList limit = ForMia({.limit = 900});
    host.clock.Set(At(January8 + 10h));
    Create(limit);
    for (seconds time = 10h; time <= 10h + 10min; time += 1min) ASSERT_EQ(BrowseAt(January8 + time), Allowed);
    // Ten minutes here and ten before would make 1200 s, over the limit of 900, so these requests
    // pass only because the day ahead has a count of its own.
    for (seconds time = 10h + 10min; time <= 10h + 20min; time += 1min) {
        ASSERT_EQ(BrowseAt(January8 + AYear + time), Allowed);
    }

    // 600 s are used, and 300 s left.
    for (seconds time = 10h + 20min; time < 10h + 25min; time += 1min) ASSERT_EQ(BrowseAt(January8 + time), Allowed);
    EXPECT_EQ(BrowseAt(January8 + 10h + 25min), Blocked(Reason::DayLimitReached));

    // The restart takes over the context of the day that was used up. On 9 January the full 900 s
    // are there again, from 10:00 to 10:15.
    Create(limit, Context());
    for (seconds time = 10h; time < 10h + 15min; time += 1min) ASSERT_EQ(BrowseAt(January8 + 24h + time), Allowed);
    EXPECT_EQ(BrowseAt(January8 + 24h + 10h + 15min), Blocked(Reason::DayLimitReached));
}

TEST_F(InternetUsage, TakesBreaksAndKeepsToTheScheduleInCorrectedTime) {
    // Corrected time runs an hour ahead of the clock. The schedule and the start of the day follow
    // it, while the transcript shows the clock's own time.
    host.clock.corrector.offset = 1h;
    UserSettingsList settings = ForMia({.outageRegularity = 200, .outageDuration = 60, .outageEnabled = true});
    // Hour 15 of Monday in corrected time is 14:00 on the clock, which is why 14h is refused below
    // and 15h is allowed.
    settings[0].settings.weekSchedule.schedule.SetTimeActivity({1, 15}, false);
    Create(settings);

    EXPECT_EQ(BrowseAt(12h), Allowed);
    EXPECT_THAT(Told(), Contains("12:00:00 mia warning: internet time ends at 12:03:20 (break)"));
    EXPECT_EQ(BrowseAt(12h + 200s), Blocked(Reason::BreakTime));
    // The day began at corrected midnight, 23:00 on Sunday by the clock, hence At(-1h). The last
    // field is the start of the break, 200 s after noon; the break lasts 60 s, so 259 s is still
    // refused and 260 s is not.
    EXPECT_EQ(Context(), (UserContextList{{Mia, At(-1h), 200, At(12h + 200s)}}));
    EXPECT_EQ(BrowseAt(12h + 259s), Blocked(Reason::BreakTime));
    EXPECT_EQ(BrowseAt(12h + 260s), Allowed);
    EXPECT_EQ(BrowseAt(14h), Blocked(Reason::OutsideSchedule));
    EXPECT_EQ(BrowseAt(15h), Allowed);
}

TEST_F(InternetUsage, AUserWhoLeavesTheSettingsKeepsTheTimeOfTheRunningSession) {
    Create(ForMia(OneHour), {{Mia, At(0h), 3500}});
    BrowseAt(12h);
    CheckAt(12h + 99s);
    SetSettings({});
    // The 99 s of the running session are added to the 3500 stored, though the user is no longer
    // in the settings.
    EXPECT_EQ(UsedTime(), 3599);

    // Empties the transcript, so that the check below sees nothing but what the request at 13h
    // told.
    Told();
    EXPECT_EQ(BrowseAt(13h), Allowed);
    EXPECT_THAT(Told(), IsEmpty());

    SetSettings(ForMia(OneHour));
    // The hour without settings was not charged: 3599 s are still used, one second is left, and
    // the next request is refused.
    EXPECT_EQ(BrowseAt(14h), Allowed);
    EXPECT_EQ(BrowseAt(14h + 1s), Blocked(Reason::DayLimitReached));
}

/// A stored usage that no day can hold, negative or beyond 50 hours, comes only from a damaged store or another
/// writer: the day is spent, it is traced, and a spent day is what is stored back.
TEST_F(InternetUsage, AStoredUsageThatNoDayCanHoldIsADaySpent) {
    // -2 and 180'001 are near misses, the INT32 values the extremes. 50 h is 180,000 s, as long as
    // a date can last when the zone moves from UTC+14 to UTC-12: 24 h and 26 h more.
    for (const int32_t stored : {INT32_MAX, INT32_MIN, -2, 180'001}) {
        Create(ForMia(OneHour), {{Mia, At(0h), stored}});
        EXPECT_EQ(BrowseAt(12h), Blocked(Reason::DayLimitReached)) << stored;
        EXPECT_EQ(UsedTime(), 180'000) << stored;
        EXPECT_TRUE(host.tracer.Mentions("more than a day holds")) << stored;
        EXPECT_EQ(control->Stop(), qor::result::Ok);
    }
}

TEST_F(InternetUsage, ListsEveryUserEverSeenInTheOrderOfTheirSids) {
    // User b comes from the settings and the others from the context. The second entry for c is
    // dropped in favour of the first, and a stored -1 comes back unchanged for a user who has not
    // browsed.
    Create({{u"b"}}, {{u"c", At(0h), -1}, {u"ab", At(1h), 2, At(2h)}, {u"c", At(3h), 4}, {u"a"}});
    EXPECT_EQ(Context(), (UserContextList{{u"a"}, {u"ab", At(1h), 2, At(2h)}, {u"b"}, {u"c", At(0h), -1}}));
}

TEST_F(InternetUsage, OnceStoppedChecksNothing) {
    Create(ForMia(OneHour));
    BrowseAt(12h);
    host.clock.Set(At(12h + 10s));
    // Stop charges the running session up to the current time, which gives the 10 s below.
    EXPECT_EQ(control->Stop(), qor::result::Ok);
    EXPECT_EQ(UsedTime(), 10);

    // Starts from a verdict that the call would not give by itself, to show that after Stop the
    // output is left untouched.
    Verdict verdict = Blocked(Reason::BreakTime);
    EXPECT_EQ(control->CheckSession(&Mia, &verdict), qor::result::False);
    EXPECT_EQ(verdict, Blocked(Reason::BreakTime));
    EXPECT_EQ(control->CheckActivity(), qor::result::False);
}

TEST_F(InternetUsage, ReportsAFailingService) {
    Create(ForMia(OneHour));
    BrowseAt(12h);
    // Every later step needs the time, so each one meets this error while mia's session is still
    // running.
    host.clock.FailWith(qor::result::NotReady);

    Verdict verdict;
    EXPECT_EQ(control->CheckSession(&Mia, &verdict), qor::result::NotReady);
    EXPECT_TRUE(host.tracer.Mentions("CheckSession Failed on CheckSession with user: S-1-5-21-1-2-3-1001"));
    EXPECT_EQ(control->CheckActivity(), qor::result::NotReady);
    // Stop succeeds even though the session could not be closed properly; that failure is found in
    // the trace alone.
    EXPECT_EQ(control->Stop(), qor::result::Ok);
    EXPECT_TRUE(host.tracer.Mentions(" Error on stop session for user S-1-5-21-1-2-3-1001"));

    // This is the factory of the services beneath, not the facade's factory of the same name,
    // which can still be created.
    host.locator.Withhold({services::internet_usage_control::IInternetUsageControlFactory::iid});
    EXPECT_TRUE(qor::Failed(Create(ForMia(OneHour))));
    EXPECT_FALSE(control);
}

TEST_F(InternetUsage, WorksWithAFailingSinkAndWithNone) {
    product.events.FailWith(qor::result::AccessDenied);
    Create(ForMia(OneHour));
    EXPECT_EQ(BrowseAt(12h), Allowed);
    // The sink's failure does not change the verdict. -2147483579 is 0x80000045, the AccessDenied
    // set above, printed as a signed decimal.
    EXPECT_THAT(Errors(), ElementsAre("wd::internet_usage_control::EventsSink::InternetSessionStarted"
                                      "InternetSessionStarted() failed: -2147483579"));

    // The dependencies are handed over by Create, so the missing sink concerns the control made
    // next.
    dependencies.eventsSink = nullptr;
    Create(ForMia({.limit = 0}));
    EXPECT_EQ(BrowseAt(12h), Blocked(Reason::DayLimitReached));
    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Warning),
                ElementsAre("wd::internet_usage_control::EventsSink::EventsSinkevents sink is zero"));
}

TEST_F(InternetUsage, TheTasksHolderStopsTheFacadeOnceAndKeepsItsContext) {
    Create(ForMia(OneHour));
    const auto provider = host.locator.Create<IFilterFactoryProvider>(class_id::InternetUsageFilterFactoryProvider);
    // The request filters are made around this very control, so the holder has both the control
    // and its registration to give up.
    const auto requests = qor::Fetch(*provider, &IFilterFactoryProvider::GetRequestFilterFactory, control.get());
    parental_control::internet_usage_control::InternetUsageControl holder(&host.tracer, control,
                                                                          {locator, {}, requests.get(), {}}, {});
    BrowseAt(12h);
    CheckAt(12h + 10s);

    UserContextList context;
    holder.GetContext(context);
    EXPECT_EQ(context, (UserContextList{{Mia, At(0h), 10}}));
    // The context is cleared each time, so the second Stop must fill it again although the control
    // has already stopped.
    for (int stop = 0; stop < 2; ++stop) {
        context.clear();
        holder.Stop(context);
        EXPECT_EQ(context, (UserContextList{{Mia, At(0h), 10}}));
    }
    EXPECT_TRUE(host.Get<host::Pipeline>().Registered()->requests.empty());

    // The context still holds the entry from the last Stop, and one entry is expected afterwards,
    // so the list is replaced, not added to.
    holder.GetContext(context);
    EXPECT_EQ(parental_control::context_converters::FromInternetUsageControlContext(context),
              (qor::Vector<parental_control::InternetControlUserContext>{{Mia, 10, At(0h), DateTime()}}));
}

}  // namespace
}  // namespace wd::internet_usage_control
