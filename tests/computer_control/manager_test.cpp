#include "computer_control/manager.h"
#include "facade_desktop/parental_control_task/services/time_provider_product.h"
#include "host/computer/computer_time.h"
#include "host/desktop/sessions.h"
#include "tests/support/host_test.h"
#include "tests/support/time_zone.h"

namespace ComputerControl {
namespace {

using namespace std::chrono_literals;
using qor::datetime::DateTime;
using std::chrono::seconds;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Lines = std::vector<std::string>;

constexpr UnixTime Monday = 1'705'276'800;  // 2024-01-15 00:00 UTC
constexpr seconds T = 10h;
const std::string Mia = "S-1-5-21-1-2-3-1001";
const std::string Leo = "S-1-5-21-1-2-3-1002";

constexpr UnixTime At(seconds sinceMonday) {
    return Monday + static_cast<UnixTime>(sinceMonday.count());
}

TimePeriod Period(seconds from, seconds to) {
    return {static_cast<int32_t>(from.count()), static_cast<int32_t>(to.count())};
}

const DayScheduleSettings OneHour{.useDayLimit = true, .dayLimitInSeconds = 3600};
const DayScheduleSettings HourlyBreaks{
    .useOutage = true, .outageRegularityInSeconds = 3600, .outageDurationInSeconds = 600};

DayScheduleSettings Allowed(std::vector<TimePeriod> periods, DayScheduleSettings day = {}) {
    day.usePeriods = true;
    day.periodsList = std::move(periods);
    return day;
}

UserSettingsMap ForMia(const DayScheduleSettings& everyDay, bool askToBlock = false) {
    CUserControlSettings settings{.bIsEnabled = true, .m_askToBlock = askToBlock};
    settings.scheduleSettings.fill(everyDay);
    return {{Mia, settings}};
}

/// A manager that is told of the host's sessions, with checks only at the times that a test names.
class ComputerControlManager : public tests::HostTest, qor::ResidentObject<wd::computer_control::IUserSessionEvents> {
protected:
    ComputerControlManager() {
        SetTimeProvider(std::make_shared<TimeProviderProduct>(locator));
        SetClock(T);
        manager = MakeManager();
        sessions.events.Subscribe(this);
    }

    ~ComputerControlManager() override {
        sessions.events.Clear();
        manager.reset();
        SetTimeProvider(nullptr);
    }

    std::unique_ptr<CComputerControlManager> MakeManager() {
        return std::make_unique<CComputerControlManager>(&product, locator, &sessions);
    }

    void SetClock(seconds sinceMonday) { host.clock.Set(DateTime::FromUnixSeconds(At(sinceMonday))); }

    void Start(const UserSettingsMap& settings, uint32_t usedByMia = 0) {
        manager->SetContext({{Mia, {.DayUsageDuration = usedByMia, .DayRecorded = TodayStart()}}});
        manager->SetSettings(settings);
        manager->SetState(ControlState::Started);
    }

    /// As a context records its day.
    static UnixTime TodayStart() {
        using wd::helpers::UsageDay;
        const auto wall = [](UsageDay::Instant time) {
            return ToLocalCalendarTime(static_cast<UnixTime>(time.time_since_epoch().count()));
        };
        const UsageDay::Instant now{seconds(Now())};
        return static_cast<UnixTime>(UsageDay::DayStart(now, wall).value().time_since_epoch().count());
    }

    /// As the task stops and starts, deaf to session events in between.
    template <class Meanwhile>
    void Restart(Meanwhile meanwhile) {
        sessions.events.Clear();
        manager->SetState(ControlState::Stopped);
        const UserContextMap saved = Context();
        meanwhile();
        Told();
        manager->SetContext(saved);
        manager->SetState(ControlState::Started);
        sessions.events.Subscribe(this);
    }

    /// The transcript since the last call.
    Lines Told() { return host.transcript.TakeTexts(); }

    /// What a check at that time brings about.
    Lines CheckAt(seconds sinceMonday) {
        Told();
        SetClock(sinceMonday);
        manager->CheckActivity();
        host.clock.RunPosted();
        return Told();
    }

    Lines CheckEvery3s(seconds first, seconds last) {
        Lines all;
        for (seconds time = first; time <= last; time += 3s) std::ranges::move(CheckAt(time), back_inserter(all));
        return all;
    }

    /// The computer in use until then, checked as the task checks it: a check on its own after a long gap is one after
    /// sleep.
    Lines UseUntil(seconds sinceMonday) {
        const seconds now(host.clock.Now().ToUnixSeconds() - Monday);
        Lines all = CheckEvery3s(now + 3s, sinceMonday - 1s);
        std::ranges::move(CheckAt(sinceMonday), back_inserter(all));
        return all;
    }

    UserContextMap Context() {
        UserContextMap context;
        manager->GetContext(context);
        return context;
    }

    uint32_t MiasUsage() { return Context().at(Mia).DayUsageDuration; }

    const host::User& mia = host.Get<host::Users>().Add("mia", qor::text::NarrowToWide(Mia));
    const host::User& leo = host.Get<host::Users>().Add("leo", qor::text::NarrowToWide(Leo));
    host::Sessions& sessions = host.Get<host::Sessions>();
    host::ComputerTime& product = host.Get<host::ComputerTime>();
    std::unique_ptr<CComputerControlManager> manager;

private:
    qor::ResultCode Post(uint32_t id, SessionEvent event) {
        return tests::ResultOf([&] { manager->PostEvent(CEventSessionStateChanged(id, event)); });
    }

    qor::ResultCode OnSessionStart(uint32_t id) override { return Post(id, SessionEvent::Started); }
    qor::ResultCode OnSessionStop(uint32_t id) override { return Post(id, SessionEvent::Stopped); }
    qor::ResultCode OnOtherSessionEvent(uint32_t) override { return qor::result::Ok; }
    qor::ResultCode OnSessionDestroy(uint32_t) override { return qor::result::Ok; }
};

TEST_F(ComputerControlManager, WarnsTwiceAndLocksOnceAtTheDayLimit) {
    const uint32_t session = sessions.LogOn(mia);
    Start(ForMia(OneHour), 3290);
    EXPECT_THAT(Told(), ElementsAre("10:00:00 mia logs on", "10:00:00 mia computer time starts"));

    EXPECT_THAT(UseUntil(T + 10s), IsEmpty());
    EXPECT_THAT(CheckAt(T + 11s), ElementsAre("10:00:11 mia warning: computer time ends at 10:05:10 (day limit)"));
    EXPECT_THAT(UseUntil(T + 250s), IsEmpty());
    EXPECT_THAT(CheckAt(T + 251s),
                ElementsAre("10:04:11 mia final warning: the computer locks at 10:05:11 (day limit)"));
    EXPECT_THAT(UseUntil(T + 310s), IsEmpty());
    EXPECT_THAT(CheckAt(T + 311s),
                ElementsAre("10:05:11 mia is locked out", "10:05:11 mia computer time stops (day limit)"));
    EXPECT_THAT(CheckAt(T + 1h), IsEmpty());
    EXPECT_EQ(MiasUsage(), 3601u);

    sessions.Unlock(session);
    EXPECT_THAT(Told(), Contains("11:00:00 mia final warning: the computer locks at 11:01:00 (day limit)"));
    EXPECT_THAT(CheckAt(T + 1h + 60s), Contains("11:01:00 mia is locked out"));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(ComputerControlManager, JudgesTheTimeOfDay) {
    const std::vector<TimePeriod> morning = {Period(8h, 12h)};
    const struct {
        std::vector<TimePeriod> periods;
        seconds logOn;
        std::string told;
    } cases[] = {
        {morning, 8h - 1s, "final warning: the computer locks at 08:00:59 (schedule)"},
        {morning, 8h, "computer time starts"},
        {morning, 12h - 301s, "computer time starts"},
        {morning, 12h - 300s, "warning: computer time ends at 12:00:00 (schedule)"},
        {morning, 12h, "warning: computer time ends at 12:00:00 (schedule)"},
        {morning, 12h + 1s, "final warning: the computer locks at 12:01:01 (schedule)"},
        {{}, 12h, "final warning: the computer locks at 12:01:00 (schedule)"},
        {{Period(0h, 24h)}, 24h - 1s, "computer time starts"},
        {{Period(20h, 24h)}, 24h - 1s, "warning: computer time ends at 00:00:00 (schedule)"},
        {{Period(8h, 12h), Period(11h, 14h)}, 12h - 10s, "warning: computer time ends at 12:00:00 (schedule)"},
    };
    Start({});
    for (const auto& [periods, logOn, told] : cases) {
        SetClock(logOn);
        manager->SetSettings(ForMia(Allowed(periods)));
        const uint32_t session = sessions.LogOn(mia);
        EXPECT_EQ(Told().back(), host::FormatTime(host.clock.Now()) + " mia " + told);
        sessions.LogOff(session);
    }
}

TEST_F(ComputerControlManager, KeepsTheUserAwayForTheLengthOfABreak) {
    const uint32_t session = sessions.LogOn(mia);
    Start(ForMia(HourlyBreaks));
    EXPECT_THAT(UseUntil(T + 3299s), IsEmpty());
    EXPECT_THAT(CheckAt(T + 3300s), ElementsAre("10:55:00 mia warning: computer time ends at 11:00:00 (break)"));
    EXPECT_THAT(UseUntil(T + 1h), ElementsAre("11:00:00 mia final warning: the computer locks at 11:01:00 (break)"));
    EXPECT_THAT(UseUntil(T + 61min), ElementsAre("11:01:00 mia is locked out", "11:01:00 mia computer time stops"));
    EXPECT_EQ(Context().at(Mia).OutageStartTime, At(T + 61min));

    SetClock(T + 71min);
    sessions.Unlock(session);
    EXPECT_THAT(Told(), Contains("11:11:00 mia final warning: the computer locks at 11:12:00 (break)"));
    EXPECT_THAT(CheckAt(T + 71min + 1s), Contains("11:11:01 mia the lock is called off"));
    EXPECT_THAT(CheckAt(T + 80min), IsEmpty());
}

TEST_F(ComputerControlManager, ABlockThatWasRefusedLocksOnceTheFirstIsWithdrawn) {
    SetClock(24h - 30s);
    Start(ForMia(Allowed({Period(8h, 20h)}, OneHour)), 3600);
    sessions.LogOn(mia);

    const Lines told = CheckEvery3s(24h - 27s, 24h + 2min);
    EXPECT_THAT(told, Contains("00:00:00 mia the lock is called off"));
    EXPECT_THAT(told, Contains("00:00:00 mia final warning: the computer locks at 00:01:00 (schedule)"));
    EXPECT_THAT(told, Contains(HasSubstr("is locked out")).Times(1));
    EXPECT_THAT(told, Contains("00:01:00 mia is locked out"));
}

TEST_F(ComputerControlManager, LetsTheResolverDecide) {
    Start(ForMia(OneHour, /*askToBlock=*/true), 3600);

    uint32_t session = sessions.LogOn(mia);
    EXPECT_EQ(Told().back(), "10:00:00 mia may the computer lock at 10:01:00 (day limit)?  ->  yes");
    EXPECT_THAT(CheckAt(T + 59s), IsEmpty());
    EXPECT_THAT(CheckAt(T + 60s), Contains("10:01:00 mia is locked out"));

    product.FailWith(qor::result::AccessDenied);
    sessions.Unlock(session);
    EXPECT_THAT(CheckAt(T + 60s), Contains("10:01:00 mia is locked out"));

    product.FailWith(qor::result::Ok);
    product.resolution = BlockResolution::DoNotBlock;
    sessions.Unlock(session);
    EXPECT_THAT(Told(),
                ElementsAre("10:01:00 mia unlocks the screen", "10:01:00 mia computer time starts", HasSubstr("->  no"),
                            "10:01:00 mia the lock is called off", "10:01:00 mia computer time stops (day limit)",
                            "10:01:00 mia computer time starts (day limit)"));
    EXPECT_THAT(CheckEvery3s(T + 63s, T + 10min), IsEmpty());
}

TEST_F(ComputerControlManager, ABlockThatWasOnlyMonitoredCountsOnceMonitoringEnds) {
    product.resolution = BlockResolution::DoNotBlock;
    Start(ForMia(Allowed({Period(8h, 20h)}, OneHour), /*askToBlock=*/true), 3600);
    sessions.LogOn(mia);
    EXPECT_THAT(CheckAt(21h), IsEmpty());

    // The new day withdraws the day limit's block, and with it the waiver.
    EXPECT_THAT(CheckAt(24h), Contains("00:00:00 mia may the computer lock at 00:01:00 (schedule)?  ->  no"));
    EXPECT_THAT(CheckAt(25h), IsEmpty());

    manager->SetSettings(ForMia(Allowed({Period(8h, 20h)}), /*askToBlock=*/false));
    EXPECT_THAT(CheckEvery3s(25h, 25h + 60s), Contains("01:01:00 mia is locked out"));
}

TEST_F(ComputerControlManager, LeavingOneOfTwoSessionsDoesNotEndControl) {
    Start(ForMia(OneHour), 3000);
    sessions.LogOn(leo);
    sessions.LogOn(mia);
    sessions.LogOff(sessions.LogOn(mia));
    EXPECT_THAT(UseUntil(T + 600s), Contains("10:09:03 mia final warning: the computer locks at 10:10:03 (day limit)"));
    EXPECT_THAT(UseUntil(T + 660s), ElementsAre("10:10:03 mia is locked out", HasSubstr("mia computer time stops")));
}

TEST_F(ComputerControlManager, RepeatsAFailedLockAtEachCheckUntilItIsMade) {
    sessions.LogOn(mia);
    Start(ForMia(OneHour), 3600);
    sessions.FailWith(qor::result::AccessDenied);
    EXPECT_THAT(CheckEvery3s(T + 60s, T + 66s), IsEmpty());
    sessions.FailWith(qor::result::Ok);
    EXPECT_THAT(CheckAt(T + 69s),
                ElementsAre("10:01:09 mia is locked out", "10:01:09 mia computer time stops (day limit)"));
    EXPECT_THAT(CheckEvery3s(T + 72s, T + 5min), IsEmpty());
    EXPECT_THAT(Errors(), ElementsAre("CUserSession: Unable to deactivate session"));
}

TEST_F(ComputerControlManager, ConnectsALogonSessionThatItCouldNotAtTheNextCheck) {
    Start(ForMia(OneHour), 3000);
    sessions.FailWith(qor::result::AccessDenied);
    sessions.LogOn(mia);
    EXPECT_THAT(CheckAt(T + 3s), IsEmpty());
    sessions.FailWith(qor::result::Ok);
    EXPECT_THAT(CheckAt(T + 6s), ElementsAre("10:00:06 mia computer time starts"));
    EXPECT_THAT(CheckEvery3s(T + 9s, T + 306s), IsEmpty());
    EXPECT_EQ(MiasUsage(), 3300u);
    EXPECT_THAT(Errors(), ElementsAre("CSessionList: Unable to enumerate sessions: -2147483579"));
}

TEST_F(ComputerControlManager, ALogonSessionThatStopsBeforeTheNextCheckIsNotConnectedByIt) {
    Start(ForMia(OneHour), 3000);
    sessions.FailWith(qor::result::AccessDenied);
    const uint32_t session = sessions.LogOn(mia);
    sessions.FailWith(qor::result::Ok);
    sessions.Lock(session);
    EXPECT_THAT(CheckEvery3s(T + 3s, T + 1h), IsEmpty());
    EXPECT_EQ(MiasUsage(), 3000u);

    sessions.Unlock(session);
    EXPECT_THAT(Told(), ElementsAre("11:00:00 mia unlocks the screen", "11:00:00 mia computer time starts"));
}

TEST_F(ComputerControlManager, CallsOffAPendingLockWhenTheLimitGoes) {
    UserSettingsMap switchedOff = ForMia(OneHour);
    switchedOff[Mia].bIsEnabled = false;
    const UserSettingsMap changes[] = {
        {}, {{Mia, {}}}, switchedOff, ForMia({.useDayLimit = true, .dayLimitInSeconds = 7200})};

    for (const UserSettingsMap& change : changes) {
        SetClock(T);
        manager = nullptr;
        manager = MakeManager();
        Start(ForMia(OneHour), 3600);
        const uint32_t session = sessions.LogOn(mia);
        EXPECT_THAT(Told().back(), HasSubstr("final warning"));

        manager->SetSettings(change);
        manager->CheckActivity();
        EXPECT_THAT(Told(), Contains("10:00:00 mia the lock is called off"));
        EXPECT_THAT(CheckAt(T + 2min), IsEmpty());
        sessions.LogOff(session);
    }
}

TEST_F(ComputerControlManager, ARestartResumesControlWithoutChargingThePause) {
    sessions.LogOn(mia);
    Start(ForMia(OneHour), 3000);
    UseUntil(T + 100s);
    Restart([&] { SetClock(T + 1h); });
    EXPECT_THAT(Told(), ElementsAre("11:00:00 mia computer time starts"));
    EXPECT_EQ(MiasUsage(), 3100u);
    EXPECT_THAT(UseUntil(T + 1h + 440s), Not(Contains(HasSubstr("final warning"))));
    EXPECT_THAT(CheckAt(T + 1h + 441s), ElementsAre(HasSubstr("final warning")));
}

TEST_F(ComputerControlManager, ARestartCatchesUpWithLogonsAndLogoffs) {
    UserSettingsMap settings = ForMia(OneHour);
    settings[Leo] = settings[Mia];
    const uint32_t session = sessions.LogOn(mia);
    Start(settings, 3000);
    Restart([&] {
        sessions.LogOff(session);
        sessions.LogOn(leo);
    });
    EXPECT_THAT(Told(), ElementsAre("10:00:00 leo computer time starts"));
    EXPECT_THAT(UseUntil(T + 1h), Contains("10:59:03 leo final warning: the computer locks at 11:00:03 (day limit)"));
    EXPECT_EQ(MiasUsage(), 3000u);
}

TEST_F(ComputerControlManager, AClockThatStepsBackNeitherGivesNorTakesTime) {
    sessions.LogOn(mia);
    Start(ForMia(OneHour), 1000);
    UseUntil(T + 600s);
    EXPECT_THAT(CheckAt(T - 2h), IsEmpty());
    EXPECT_EQ(MiasUsage(), 1600u);
    EXPECT_THAT(UseUntil(T - 2h + 33min),
                Contains("08:32:21 mia final warning: the computer locks at 08:33:21 (day limit)"));

    // 39 s of the minute before the lock have passed, and going back takes none of them away.
    EXPECT_THAT(CheckAt(T - 3h), IsEmpty());
    EXPECT_THAT(UseUntil(T - 3h + 18s), IsEmpty());
    EXPECT_THAT(CheckAt(T - 3h + 21s), Contains(HasSubstr("is locked out")));
}

TEST_F(ComputerControlManager, AClockSetBackOverMidnightGivesNoDayTwice) {
    sessions.LogOn(mia);
    Start(ForMia(OneHour));
    EXPECT_THAT(CheckAt(24h + T), ElementsAre("10:00:00 mia computer time stops", "10:00:00 mia computer time starts"));
    UseUntil(24h + T + 30min);

    // What Tuesday has used stays used on Monday evening, and when Tuesday comes again.
    EXPECT_THAT(CheckAt(24h - 10min), IsEmpty());
    EXPECT_THAT(CheckEvery3s(24h - 10min + 3s, 24h + 5min), IsEmpty());
    EXPECT_EQ(MiasUsage(), 45u * 60);
    EXPECT_THAT(CheckAt(48h), ElementsAre("00:00:00 mia computer time stops", "00:00:00 mia computer time starts"));
    EXPECT_EQ(MiasUsage(), 0u);
}

/// Any user may move the zone from UTC+14 to UTC-12, which shows the day before again, and then the same date a second
/// time: Monday, once spent in Kiritimati, gives nothing more in UTC-12, whose Tuesday is a new day.
TEST_F(ComputerControlManager, AZoneMovedBack26HoursGivesTheDateSpentNoSecondAllowance) {
    if (!tests::EnterZone("Pacific/Kiritimati")) GTEST_SKIP() << "runs in a process that may change its zone";
    constexpr seconds Evening = -4h;  // Sunday 20:00 UTC, Monday 10:00 in Kiritimati
    SetClock(Evening);
    sessions.LogOn(mia);
    Start(ForMia(OneHour));
    UseUntil(Evening + 30min);

    ASSERT_EQ(platform::SelectTimeZone("Etc/GMT+12"), platform::error::None);  // Sunday 08:30 now
    EXPECT_THAT(UseUntil(Evening + 31min), IsEmpty());
    EXPECT_EQ(MiasUsage(), 31u * 60);
    EXPECT_THAT(CheckAt(Evening + 16h + 5min), IsEmpty());  // Monday 00:05
    EXPECT_EQ(MiasUsage(), 31u * 60);
    EXPECT_THAT(CheckAt(Evening + 39h + 59min), IsEmpty());  // Monday 23:59
    EXPECT_THAT(CheckAt(Evening + 40h + 5min),
                ElementsAre("00:05:00 mia computer time stops", "00:05:00 mia computer time starts"));
}

/// Set a year ahead by mistake at 10:10, and right again at 10:20 of that day. The ten minutes come back with the
/// clock, and the days after begin as usual, after a restart too.
TEST_F(ComputerControlManager, AClockOnceAYearAheadFreezesNoLimit) {
    constexpr seconds January8 = -7 * 24h, AYear = 366 * 24h;
    SetClock(January8 + 10h);
    sessions.LogOn(mia);
    Start(ForMia({.useDayLimit = true, .dayLimitInSeconds = 1800}));
    UseUntil(January8 + 10h + 10min);
    EXPECT_THAT(CheckAt(January8 + AYear + 10h + 10min),
                ElementsAre("10:10:00 mia computer time stops", "10:10:00 mia computer time starts"));
    UseUntil(January8 + AYear + 10h + 20min);
    EXPECT_THAT(CheckAt(January8 + 10h + 20min), IsEmpty());
    EXPECT_EQ(MiasUsage(), 600u);

    // With 1200 s left, a warning with fewer than 300 s left, and a final one with fewer than 60.
    EXPECT_THAT(UseUntil(January8 + 10h + 40min),
                ElementsAre("10:35:03 mia warning: computer time ends at 10:40:00 (day limit)",
                            "10:39:03 mia final warning: the computer locks at 10:40:03 (day limit)"));
    Restart([&] { SetClock(January8 + 24h + 10h); });
    EXPECT_THAT(Told(), ElementsAre("10:00:00 mia computer time starts"));
    EXPECT_THAT(UseUntil(January8 + 24h + 10h + 25min), IsEmpty());
}

/// Europe/Berlin's 2024-10-27 has 25 hours: 24 of them have passed at 23:00, and the day goes on until midnight.
TEST_F(ComputerControlManager, ADayOf25HoursEndsAtMidnight) {
    if (!tests::EnterZone("Europe/Berlin")) GTEST_SKIP() << "runs with TZ=Europe/Berlin";
    constexpr seconds Sunday = 6862h;  // 2024-10-26 22:00 UTC
    SetClock(Sunday);
    sessions.LogOn(mia);
    Start(ForMia({}));
    EXPECT_THAT(CheckAt(Sunday + 24h + 3s), IsEmpty());
    EXPECT_THAT(CheckAt(Sunday + 25h + 3s),
                ElementsAre("00:00:03 mia computer time stops", "00:00:03 mia computer time starts"));
}

/// Ten minutes at the computer, and the lid shut. A gap between two checks of 45 s is a late timer.
TEST_F(ComputerControlManager, SleepIsNoUse) {
    // Over midnight the new day begins at the wake, and the gap is not even seen.
    const struct {
        seconds logOn, sleep, wake;
        uint32_t used;
        long gapsTraced;
    } cases[] = {
        {12h + 50min, 13h, 17h, 600, 1}, {21h + 50min, 22h, 24h + 8h, 0, 0}, {12h + 50min, 13h, 13h + 45s, 645, 0}};
    const uint32_t session = sessions.LogOn(mia);
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    for (const auto& [logOn, sleep, wake, used, gapsTraced] : cases) {
        SetClock(logOn);
        manager = MakeManager();
        Start(ForMia(OneHour));
        sessions.Unlock(session);
        UseUntil(sleep);
        host.tracer.Take();
        EXPECT_THAT(CheckAt(wake), Not(Contains(HasSubstr("warning")))) << sleep.count();
        EXPECT_EQ(MiasUsage(), used) << sleep.count();
        EXPECT_EQ(std::ranges::count_if(
                      host.tracer.Take(),
                      [](const auto& record) { return record.text.find("no use counted") != std::string::npos; }),
                  gapsTraced)
            << sleep.count();
        sessions.Lock(session);
    }
}

/// A lock that fell due while the machine slept is made only if the moment that it wakes into is forbidden too.
TEST_F(ComputerControlManager, ALockDueDuringSleepIsDecidedAgainOnWaking) {
    const DayScheduleSettings evenings = Allowed({Period(7h, 22h)});
    const DayScheduleSettings halfAnHour = Allowed({Period(7h, 22h)}, {.useDayLimit = true, .dayLimitInSeconds = 1800});
    const Lines calledOff = {"08:00:00 mia computer time stops", "08:00:00 mia computer time starts",
                             "08:00:00 mia the lock is called off"};
    const struct {
        DayScheduleSettings day;
        seconds logOn, sleep, wake;
        Lines told;  ///< at the first check after waking
    } cases[] = {
        // The final warning comes at 22:00:03 for 22:01:03, and at 21:59:03 for 22:00:03; a new day is woken into.
        {evenings, 21h + 50min, 22h + 30s, 24h + 8h, calledOff},
        {halfAnHour, 21h + 30min, 21h + 59min + 30s, 24h + 8h, calledOff},

        // The same evening, and the same day with its half hour spent.
        {evenings,
         21h + 50min,
         22h + 30s,
         23h + 30min,
         {"23:30:00 mia is locked out", "23:30:00 mia computer time stops (schedule)"}},
        {halfAnHour,
         14h + 30min,
         14h + 59min + 30s,
         16h,
         {"16:00:00 mia is locked out", "16:00:00 mia computer time stops (day limit)"}},

        // A check 45 s late is no sleep, and the lock that fell due meanwhile is made.
        {evenings,
         21h + 50min,
         22h + 30s,
         22h + 75s,
         {"22:01:15 mia is locked out", "22:01:15 mia computer time stops (schedule)"}},
    };
    for (const auto& [day, logOn, sleep, wake, told] : cases) {
        SetClock(logOn);
        manager = MakeManager();
        Start(ForMia(day));
        const uint32_t session = sessions.LogOn(mia);
        EXPECT_THAT(UseUntil(sleep), Contains(HasSubstr("final warning"))) << sleep.count();
        EXPECT_EQ(CheckAt(wake), told) << sleep.count();
        EXPECT_THAT(CheckEvery3s(wake + 3s, wake + 2min), IsEmpty()) << sleep.count();
        sessions.LogOff(session);
    }
}

/// The trace tells why a day has begun: the date that the clock shows has moved on since the last reading, or a full
/// day has passed since it.
TEST_F(ComputerControlManager, EachDayBeginsWithNothingUsed) {
    const uint32_t session = sessions.LogOn(mia);
    host.tracer.SetLevel(qor::TraceLevel::Detail);
    Start(ForMia(OneHour), 3000);
    EXPECT_THAT(CheckAt(24h), ElementsAre("00:00:00 mia computer time stops", "00:00:00 mia computer time starts"));
    EXPECT_EQ(MiasUsage(), 0u);
    EXPECT_TRUE(host.tracer.Mentions("IsDayChanged: different days of week"));

    // A machine that wakes the next morning may report the locked screen before any check has seen the new day.
    SetClock(48h + 7h);
    sessions.Lock(session);
    sessions.Unlock(session);
    EXPECT_EQ(MiasUsage(), 0u);
    EXPECT_THAT(Told(), Not(Contains(HasSubstr("warning"))));
    EXPECT_TRUE(host.tracer.Mentions("IsDayChanged: 24 hours difference, first: " + std::to_string(At(24h)) +
                                     ", second: " + std::to_string(At(48h + 7h))));
}

TEST_F(ComputerControlManager, RestoresOnlyTodaysContextAndKeepsThatOfAbsentUsers) {
    const CUserContext leos{.DayUsageDuration = 5, .OutageStartTime = 6, .DayRecorded = 7};
    // A context records the moment at which its day's allowance began; one written before held a reading of the clock
    // on its day. Either is read as the start of an allowance, which gives the less time: an allowance of Sunday that
    // began at 08:45 leaves Monday's to begin at 07:45, 23 hours on, and one at 11:59 leaves it to 10:59, after the
    // check at 10:00; one that began in the evening (Kathmandu's
    // midnight, at 18:15 UTC, or any time after noon) belongs to Monday. One that begins further ahead than a
    // change of zone can set the clock back is the clock's having been wrong, and moves to today; one nearer, as a
    // correction that fell by hours leaves it, stays the day it was.
    const struct {
        UnixTime recorded;
        uint32_t usage;
        UnixTime day;
    } cases[] = {{At(0h), 1234, At(0h)},
                 {At(-24h), 0, At(0h)},
                 {At(T - 31 * 24h), 0, At(0h)},
                 {At(25h), 1234, At(25h)},
                 {At(T + 27h), 1234, At(0h)},
                 {At(T + 31 * 24h), 1234, At(0h)},
                 {At(T - 7min), 1234, At(T - 7min)},
                 {At(8h + 45min), 1234, At(8h + 45min)},
                 {At(-5h - 45min), 1234, At(-5h - 45min)},
                 {At(-24h + 8h + 45min), 0, At(7h + 45min)},
                 {At(-24h + 11h + 59min), 1234, At(-24h + 11h + 59min)},
                 {At(-12h), 1234, At(-12h)},
                 {At(-2h - 10min), 1234, At(-2h - 10min)},
                 {At(-1s), 1234, At(-1s)}};

    sessions.LogOn(mia);
    host.tracer.SetLevel(qor::TraceLevel::Detail);
    for (const auto& [recorded, usage, day] : cases) {
        host.tracer.Take();
        manager = MakeManager();
        manager->SetContext({{Mia, {.DayUsageDuration = 1234, .DayRecorded = recorded}}, {Leo, leos}});
        manager->SetSettings(ForMia(OneHour));
        manager->SetState(ControlState::Started);
        EXPECT_EQ(Context(), (UserContextMap{{Mia, {usage, 0, day}}, {Leo, leos}})) << recorded;
        // A context of another day is left, and the trace says why.
        EXPECT_EQ(host.tracer.Mentions("IsDayChanged: "), usage == 0) << recorded;
    }
}

TEST_F(ComputerControlManager, OutlivesTheManagerBeforeIt) {
    auto earlier = std::exchange(manager, MakeManager());
    Start(ForMia(OneHour), 3600);
    earlier.reset();
    sessions.LogOn(mia);
    EXPECT_THAT(CheckAt(T + 60s), Contains("10:01:00 mia is locked out"));
}

TEST_F(ComputerControlManager, AClockThatFailsOnceDoesNotLoseABlock) {
    struct FlakyClock : TimeProvider {
        int64_t GetCurrentTime() override {
            qor::Check(--callsUntilFailure != 0);
            return clock->GetCurrentTime();
        }
        void GetLocalTime(std::tm& local, int32_t time) override { clock->GetLocalTime(local, time); }
        int64_t FromHostTime(int64_t time) override { return clock->FromHostTime(time); }
        int64_t ToHostTime(int64_t corrected) override { return clock->ToHostTime(corrected); }

        const std::shared_ptr<TimeProvider> clock = GetTimeProvider();
        int callsUntilFailure = 0;
    };
    const auto clock = std::make_shared<FlakyClock>();
    SetTimeProvider(clock);
    const uint32_t session = sessions.LogOn(mia);

    for (int failingCall = 1; failingCall <= 10; ++failingCall) {
        SetClock(T);
        manager = MakeManager();
        Start(ForMia(OneHour), 3500);
        clock->callsUntilFailure = failingCall;
        tests::ResultOf([&] { CheckAt(T + 50s); });
        clock->callsUntilFailure = 0;
        EXPECT_THAT(CheckEvery3s(T + 53s, T + 2min), Contains(HasSubstr("is locked out"))) << failingCall;
        sessions.Unlock(session);
    }
}

TEST_F(ComputerControlManager, TracesItsSettingsAndContext) {
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    Start(ForMia(Allowed({Period(1s, 2s), Period(3s, 4s)}, OneHour)), 5);
    EXPECT_TRUE(host.tracer.Mentions(
        "new settings are saved\n[\n{\nuser: " + Mia +
        ", settings:\n{\nbIsEnabled: 1, m_askToBlock: 0, scheduleSettings:\n[\n0: {\nuseDayLimit: 1, "
        "dayLimitInSeconds: "
        "3600\nuseOutage: 0, outageRegularityInSeconds: 0, outageDurationInSeconds: 0\nusePeriods: 1\nperiodsList: "
        "[{1, 2}{3, 4}]\n}\n1: {"));
    EXPECT_TRUE(
        host.tracer.Mentions("context is loaded\n[\n{ user: " + Mia +
                             ", context: { DayRecorded: 1705276800, DayUsageDuration: 5, OutageStartTime: 0} }\n]"));
}

}  // namespace
}  // namespace ComputerControl
