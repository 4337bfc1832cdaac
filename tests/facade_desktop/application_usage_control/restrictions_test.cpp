#include "host/storage/data_storage.h"
#include "tests/facade_desktop/application_usage_control/fixture.h"

namespace tests {
namespace {

using testing::Contains;
using testing::IsEmpty;

using ApplicationRestrictions = ApplicationsTest;

TEST_F(ApplicationRestrictions, ADailyLimitWarnsTwiceAndThenCloses) {
    Begin(Limit900);
    EXPECT_EQ(Launch("10:00:00"), Lines{"10:00:00 mia chess is in use"});
    const auto process = Running();
    EXPECT_EQ(Until("10:19:00"), (Lines{"10:05:00 mia chess: warning, closes at 10:15:00 (daily limit)",
                                        "10:13:00 mia chess: final warning, closes at 10:15:00 (daily limit)",
                                        "10:15:00 mia chess is terminated", "10:15:00 mia chess: warning withdrawn",
                                        "10:15:00 mia chess is no longer in use (daily limit)"}));
    uint32_t exitCode = 0;
    process->GetExitState(&exitCode);
    EXPECT_EQ(exitCode, 0x40000015u);

    EXPECT_EQ(Launch("10:20:00"),
              (Lines{"10:20:00 mia chess is blocked (daily limit)", "10:20:00 mia chess is terminated"}));
    EXPECT_EQ(StoredSeconds(), 900u);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(ApplicationRestrictions, ABreakLastsItsTimeAcrossARestartAndInCorrectedTime) {
    host.clock.corrector.offset = std::chrono::hours(3);
    Begin(R"({"limits": {"chess": {"break": {"every": 1800, "for": 600}}}})");
    Launch("10:00:00");
    const Lines lines = Until("10:31:00");
    EXPECT_THAT(lines, Contains("10:28:00 mia chess: final warning, closes at 10:30:00 (break)"));
    EXPECT_THAT(lines, Contains("10:30:00 mia chess is terminated"));
    Play(R"({"product": "restart"})");
    EXPECT_THAT(Launch("10:39:59"), Contains("10:39:59 mia chess is blocked (break)"));
    EXPECT_EQ(Launch("10:40:00"), Lines{"10:40:00 mia chess is in use"});
}

TEST_F(ApplicationRestrictions, AForbiddenHourClosesAllProcessesOfTheApplication) {
    Begin(R"({"limits": {"chess": {"forbidden": "11:00-12:00"}}})");
    Launch("10:00:00");
    EXPECT_THAT(Launch("10:01:00"), IsEmpty());
    EXPECT_THAT(Launch("10:02:00"), IsEmpty());
    EXPECT_THAT(Quit("10:03:00"), IsEmpty());
    EXPECT_THAT(Until("11:00:00"), Contains("11:00:00 mia chess is terminated").Times(2));
    EXPECT_THAT(Launch("11:59:59"), Contains("11:59:59 mia chess is blocked (schedule)"));
}

TEST_F(ApplicationRestrictions, OnlyTheAllowedHoursAreOpen) {
    Begin(R"({"limits": {"chess": {"allowed": "11:00-12:00"}}})");
    EXPECT_THAT(Launch("10:59:59"), Contains("10:59:59 mia chess is blocked (schedule)"));
    EXPECT_THAT(Launch("11:00:00"), Contains("11:00:00 mia chess is in use"));
}

TEST_F(ApplicationRestrictions, ProhibitionsAreWeighedInOrder) {
    Begin("{}");
    const struct {
        const char *rules, *verdict;
    } cases[] = {
        {R"({"age": 12, "blockedContent": [2, 4], "blockedCategories": "mail"})", nullptr},
        {R"({"blockedContent": [4, 3]})", "content"},
        {R"({"age": 11})", "age rating"},
        {R"({"blockedCategories": ["mail", "games"]})", "category"},
        {R"({"blackList": "kart"})", "black list"},
    };
    for (const auto& [rules, verdict] : cases) {
        ChangeRules(rules);
        const Lines lines = Launch("10:00:00", "kart");
        if (verdict) {
            EXPECT_EQ(lines, (Lines{"10:00:00 mia kart is blocked (" + std::string(verdict) + ")",
                                    "10:00:00 mia kart is terminated"}));
        } else {
            EXPECT_THAT(lines, IsEmpty());
            Quit("10:00:00", "kart");
        }
    }
}

TEST_F(ApplicationRestrictions, ANewRatingReachesARunningGameOnceItIsCommitted) {
    Begin(R"({"age": 12})");
    Launch("10:00:00", "kart");
    const auto update = host::DataStorage::Open({{"pegi0001.xms", R"(<Ratings>
        <Summary Version="2" ApplicationsCount="1" PackageVersion="new"/>
        <Applications><App Id="10000000-0000-0000-0000-000000000001" Age="16"/></Applications></Ratings>)"}});
    const auto subscriber = host.Get<host::DataStorage>().subscription.subscribers.Get()->at(0);

    EXPECT_EQ(subscriber->VerifyStorage(update.get(), nullptr), qor::result::Ok);
    EXPECT_THAT(Until("10:10:00"), IsEmpty());
    EXPECT_EQ(subscriber->ChangesCommited(update.get(), nullptr), qor::result::Ok);
    EXPECT_EQ(Until("10:11:00"), Lines{"10:10:03 mia kart: final warning, closes at 10:12:03 (age rating)"});
}

TEST_F(ApplicationRestrictions, AnUpdatedOrRenamedExecutableStaysTheSameApplication) {
    Begin(R"({"limits": {"a": {"dayLimit": 60}, "b": {"dayLimit": 60}, "c": {"dayLimit": 60}, "d": {"dayLimit": 60}},
              "blackList": "poker"})");
    uint8_t version = 0;
    for (const char* name : {"a", "b", "c", "d"}) {
        App(name).hash.fill(version ^= 0xff);  // to either end of the order
        App(name).hash.back() = name[0];
        Launch("10:00:00", name);
    }
    Until("10:01:00");
    EXPECT_THAT(processes.Running(), IsEmpty());

    App("a").hash.fill(0x77);
    EXPECT_THAT(Launch("10:02:00", "a"), Contains("10:02:00 mia a is blocked (daily limit)"));
    App("poker").id += 1;
    EXPECT_THAT(Launch("10:02:00", "poker"), Contains("10:02:00 mia poker is blocked (black list)"));
    Play(R"({"product": "restart"})");
    EXPECT_THAT(Launch("10:03:00", "a"), Contains("10:03:00 mia a is blocked (daily limit)"));
}

TEST_F(ApplicationRestrictions, ARaisedLimitWithdrawsTheFinalWarning) {
    Begin(Limit900);
    Launch("10:00:00");
    Until("10:14:00");
    ChangeRules(R"({"limits": {"chess": {"dayLimit": 3600}}})");
    EXPECT_EQ(Until("10:30:00"), Lines{"10:14:03 mia chess: warning withdrawn"});
}

TEST_F(ApplicationRestrictions, AWarningIsNotRepeatedAtTheNextLaunch) {
    Begin(Limit900);
    Launch("10:00:00");
    Quit("10:06:00");
    EXPECT_EQ(Launch("10:07:00"), Lines{"10:07:00 mia chess is in use"});
}

TEST_F(ApplicationRestrictions, AnUnannouncedEndEarnsOneGracePeriodEvenIfItsWarningFails) {
    Begin("{}");
    Launch("10:00:00");
    Launch("10:00:00", "poker");
    ChangeRules(R"({"blackList": "chess"})");
    EXPECT_EQ(Until("10:03:00"), (Lines{"10:00:03 mia chess: final warning, closes at 10:02:03 (black list)",
                                        "10:02:03 mia chess is terminated", "10:02:03 mia chess: warning withdrawn"}));

    control.finalWarning.FailWith(qor::result::AccessDenied);
    ChangeRules(R"({"blackList": "poker"})");
    EXPECT_EQ(Until("10:10:00"), Lines{"10:05:03 mia poker is terminated"});
}

TEST_F(ApplicationRestrictions, ASecondLaunchChangesNoWarning) {
    Begin(R"({"limits": {"talk": {"forbidden": "11:00-12:00"}}})",
          R"("start": "2024-01-08 09:59:01", "usageEvents": true)");
    Launch("10:00:00", "talk");
    Do("10:00:00", "focus", "talk");
    EXPECT_THAT(Launch("10:50:00", "talk"), IsEmpty());

    // The schedule counts whole minutes: at 10:50:01 ten of them are left.
    EXPECT_EQ(Launch("10:58:00", "talk"), Lines{"10:50:01 mia talk: warning, closes at 11:00:01 (schedule)"});
    EXPECT_EQ(Until("11:03:00"), (Lines{"10:58:01 mia talk: final warning, closes at 11:00:01 (schedule)",
                                        "11:00:01 mia talk is terminated", "11:00:01 mia talk: warning withdrawn",
                                        "11:00:01 mia talk is no longer in use (schedule)"}));
}

TEST_F(ApplicationRestrictions, AnUnlockGivesNoSecondGrace) {
    Begin("{}");
    Launch("10:00:00");
    ChangeRules(R"({"blackList": "chess"})");
    EXPECT_THAT(Play(R"([{"at": "10:01:00", "lock": "mia"}, {"at": "10:01:30", "unlock": "mia"}])"),
                Contains("10:01:30 mia chess: final warning, closes at 10:02:03 (black list)"));
    EXPECT_THAT(Until("10:05:00"), Contains("10:02:03 mia chess is terminated"));

    // Once it is allowed again, the next refusal is a new one.
    ChangeRules(R"({"blackList": null})");
    Launch("10:10:00");
    Play(R"({"at": "10:11:00", "lock": "mia"})");
    ChangeRules(R"({"blackList": "chess"})");
    EXPECT_THAT(Play(R"({"at": "10:11:30", "unlock": "mia"})"),
                Contains("10:11:30 mia chess: final warning, closes at 10:13:30 (black list)"));
    EXPECT_THAT(Until("10:15:00"), Contains("10:13:30 mia chess is terminated"));

    // An unlock after the grace has run out finds the application closed at once.
    ChangeRules(R"({"blackList": null})");
    Launch("10:20:00");
    ChangeRules(R"({"blackList": "chess"})");
    Play(R"([{"at": "10:21:00", "lock": "mia"}, {"at": "10:23:00"}])");
    EXPECT_THAT(Play(R"({"unlock": "mia"})"), Contains("10:23:00 mia chess is terminated"));
}

TEST_F(ApplicationRestrictions, AnApplicationFoundRunningGetsItsGrace) {
    Begin(R"({"blackList": "chess"})");
    Play(R"({"at": "10:00:00", "product": "stop"})");
    Launch("10:00:00");
    EXPECT_THAT(Play(R"({"product": "start"})"),
                Contains("10:00:00 mia chess: final warning, closes at 10:02:00 (black list)"));
    EXPECT_THAT(Until("10:02:00"), Contains("10:02:00 mia chess is terminated"));
}

TEST_F(ApplicationRestrictions, AProductThatAgreesToBlockHasTheApplicationClosed) {
    Begin(R"({"askToBlock": true, "limits": {"chess": {"dayLimit": 900}, "kart": {}}, "blockedContent": 3})");
    EXPECT_EQ(Launch("09:59:00", "kart"),
              (Lines{"09:59:00 mia kart: close at 09:59:00 (content)?  ->  yes",
                     "09:59:00 mia kart is blocked (content)", "09:59:00 mia kart is terminated"}));
    Launch("10:00:00");
    const Lines lines = Until("10:30:00");
    EXPECT_THAT(lines, Contains("10:05:00 mia chess: close at 10:15:00 (daily limit)?  ->  yes"));
    EXPECT_THAT(lines, Contains("10:15:00 mia chess: close at 10:17:00 (daily limit)?  ->  yes"));
    EXPECT_THAT(lines, Contains("10:17:00 mia chess is terminated"));
}

TEST_F(ApplicationRestrictions, AProductThatDeclinesFreesTheApplicationForThatSession) {
    Begin(R"({"askToBlock": true, "limits": {"chess": {"dayLimit": 900}}})");
    control.resolver.agreeToBlock = false;
    Launch("10:00:00");
    EXPECT_EQ(Quit("10:30:00"), (Lines{"10:05:00 mia chess: close at 10:15:00 (daily limit)?  ->  no",
                                       "10:30:00 mia chess is no longer in use"}));
    control.resolver.agreeToBlock = true;
    EXPECT_THAT(Launch("10:31:00"), Contains("10:31:00 mia chess is terminated"));
}

TEST_F(ApplicationRestrictions, ASessionThatCannotBeCheckedShieldsNoOther) {
    Begin(R"({"limits": {"chess": {"dayLimit": 900}, "poker": {"dayLimit": 60, "askToBlock": true}}})");
    App("poker").hash.fill(0);  // checked first
    Launch("10:00:00");
    Launch("10:00:00", "poker");
    FailAfterTrace(host.clock, std::to_string(App("poker").id) + " can't run");
    EXPECT_THAT(Until("10:15:00"), Contains("10:15:00 mia chess is terminated"));
    EXPECT_TRUE(Running("poker"));
}

TEST_F(ApplicationRestrictions, AProductThatCannotBeAskedFreesNothing) {
    Begin(R"({"askToBlock": true, "limits": {"chess": {"dayLimit": 300}}})");
    control.resolver.FailWith(qor::result::AccessDenied);
    Launch("10:00:00");  // its first warning is due at once
    EXPECT_THAT(Until("10:10:00"), Contains("10:07:00 mia chess is terminated"));
    EXPECT_THAT(Launch("10:10:00"), Contains("10:10:00 mia chess is terminated"));
}

TEST_F(ApplicationRestrictions, ALimitHoldsWithoutRatingsAndWithoutAdditionalTime) {
    Begin(R"({"age": 6, "limits": {"kart": {"dayLimit": 900}}})");
    host.Get<host::DataStorage>().unpacker.FailWith(qor::result::AccessDenied);
    control.additionalTime.FailWith(qor::result::AccessDenied);
    EXPECT_EQ(Launch("10:00:00", "kart"), Lines{"10:00:00 mia kart is in use"});
    EXPECT_THAT(Until("10:20:00"), Contains("10:15:00 mia kart is terminated"));
    EXPECT_EQ(StoredSeconds(), 900u);
}

TEST_F(ApplicationRestrictions, ABlockedProcessThatSurvivesIsTerminatedAtTheNextCheck) {
    Begin(R"({"blackList": "chess"})");
    FailAfterTrace(processes, "Notifying service as OnActivateApplication");
    EXPECT_EQ(Launch("10:00:00"), Lines{"10:00:00 mia chess is blocked (black list)"});
    EXPECT_THAT(Launch("10:00:01"), IsEmpty());
    EXPECT_EQ(Until("10:01:00"), Lines(2, "10:00:03 mia chess is terminated"));
}

TEST_F(ApplicationRestrictions, AStartThatCannotBeHandledIsHandledAtTheNextCheck) {
    Begin(R"({"blackList": "chess", "limits": {"poker": {"dayLimit": 900}}})");
    processes.FailWith(qor::result::AccessDenied);
    EXPECT_THAT(Launch("10:00:00"), IsEmpty());
    EXPECT_THAT(Launch("10:00:00", "poker"), IsEmpty());
    EXPECT_THAT(Until("10:00:09"), IsEmpty());
    processes.FailWith(qor::result::Ok);
    EXPECT_EQ(Until("10:00:12"), (Lines{"10:00:12 mia chess is blocked (black list)",
                                        "10:00:12 mia chess is terminated", "10:00:12 mia poker is in use"}));
    EXPECT_THAT(Until("10:20:00"), Contains("10:15:12 mia poker is terminated"));
    EXPECT_EQ(StoredSeconds(), 900u);
    const Lines errors = Errors();
    EXPECT_EQ(std::set(errors.begin(), errors.end()).size(), errors.size()) << "a failure that lasts is traced once";
}

/// Control cannot begin when she unlocks, and begins at the next check: poker, which she started meanwhile, is judged
/// as a start, without the notice of one found running. Chess, which ran before, is allowed and goes on.
TEST_F(ApplicationRestrictions, AStartWhileControlCouldNotBeginIsJudgedAsAStart) {
    Begin(R"({"blackList": "poker", "limits": {"chess": {"dayLimit": 900}}})");
    Launch("09:59:30");
    Play(R"({"at": "10:00:00", "lock": "mia"})");
    processes.FailWith(qor::result::AccessDenied);  // the scan of the running processes, and so the facade
    Play(R"({"unlock": "mia"})");
    processes.FailWith(qor::result::Ok);
    EXPECT_THAT(Launch("10:00:01", "poker"), IsEmpty());
    EXPECT_EQ(Until("10:00:03"), (Lines{"10:00:03 mia chess is in use", "10:00:03 mia poker is blocked (black list)",
                                        "10:00:03 mia poker is terminated"}));
    EXPECT_THAT(Until("10:20:00"), Contains("10:14:33 mia chess is terminated"));
}

TEST_F(ApplicationRestrictions, AStartThatIsRefusedTerminatesAtTheNextCheckWhatSurvives) {
    Begin(R"({"blackList": "talk"})", R"("start": "2024-01-08 09:59:00", "usageEvents": true)");
    FailAfterTrace(processes, "Notifying service as OnStartApplication");
    EXPECT_EQ(Launch("10:00:00", "talk"), Lines{"10:00:00 mia talk is blocked (black list)"});
    EXPECT_EQ(Until("10:01:00"), Lines{"10:00:03 mia talk is terminated"});
}

TEST_F(ApplicationRestrictions, ALogonThatCannotBeFollowedIsControlledFromTheNextCheck) {
    Begin(R"({"blackList": "chess"})");
    sessions.FailWith(qor::result::AccessDenied);
    Play(R"([{"at": "10:00:00", "logOn": "tom"}, {"at": "10:00:09"}])");
    sessions.FailWith(qor::result::Ok);
    EXPECT_THAT(Play(R"({"at": "10:00:13", "user": "tom", "launch": "chess"})"),
                testing::ElementsAre(testing::_, "10:00:13 tom chess is blocked (black list)",
                                     "10:00:13 tom chess is terminated"));
    const Lines errors = Errors();
    EXPECT_EQ(std::set(errors.begin(), errors.end()).size(), errors.size()) << "a failure that lasts is traced once";
}

TEST_F(ApplicationRestrictions, AProcessWithoutAReadableOwnerHidesNoOther) {
    static const host::User stranger{.name = "system"};
    processes.Launch(stranger, App("service"));
    Begin(Limit900);
    Launch("10:00:00");
    EXPECT_EQ(product.SetSettings(product.Settings()), qor::result::Ok);
    Play(R"({"product": "restart"})");
    EXPECT_THAT(Until("10:15:00"), Contains("10:15:00 mia chess is terminated"));
}

/// Poker and chess run while the product is stopped. When it starts, the owner of poker cannot be read once: the next
/// check judges poker as one found running, and chess is counted from the start.
TEST_F(ApplicationRestrictions, AProcessWhoseOwnerCouldNotBeReadIsJudgedAtTheNextCheck) {
    Begin(R"({"blackList": "poker", "limits": {"chess": {"dayLimit": 900}}})");
    ASSERT_EQ(product.Stop(), qor::result::Ok);
    Launch("10:00:00", "poker");
    Launch("10:00:00");
    FailAfterTrace(processes, "Enumerator created");
    EXPECT_EQ(Play(R"({"product": "start"})"), (Lines{"10:00:00 product starts", "10:00:00 mia chess is in use"}));
    host.tracer.Divert({});
    EXPECT_EQ(Until("10:00:03"), Lines{"10:00:03 mia poker: final warning, closes at 10:02:03 (black list)"});
    EXPECT_THAT(Until("10:20:00"),
                testing::IsSupersetOf({"10:02:03 mia poker is terminated", "10:15:00 mia chess is terminated"}));
    EXPECT_EQ(StoredSeconds(), 900u + 120u);  // and poker's two minutes of notice
}

/// Control cannot begin when she unlocks, and she starts poker meanwhile. When control begins at the next check, the
/// owner of poker cannot be read, nor at the check after: once it can, poker is judged as the start that it was.
TEST_F(ApplicationRestrictions, AProcessStartedWhileControlWasDueIsJudgedAsAStartOnceItsOwnerIsRead) {
    Begin(R"({"blackList": "poker"})");
    Play(R"({"at": "10:00:00", "lock": "mia"})");
    processes.FailWith(qor::result::AccessDenied);  // the scan of the running processes, and so the facade
    Play(R"({"unlock": "mia"})");
    processes.FailWith(qor::result::Ok);
    EXPECT_THAT(Launch("10:00:01", "poker"), IsEmpty());

    host.tracer.SetLevel(qor::TraceLevel::Progress);
    host.tracer.Divert([&](const host::Tracer::Record& record) {
        if (record.text.find("Enumerator created") != record.text.npos) processes.FailWith(qor::result::AccessDenied);
    });
    EXPECT_THAT(Until("10:00:07"), IsEmpty());
    processes.FailWith(qor::result::Ok);
    host.tracer.Divert({});
    EXPECT_EQ(Until("10:05:00"),
              (Lines{"10:00:09 mia poker is blocked (black list)", "10:00:09 mia poker is terminated"}));
}

/// Tom is at the computer. Mia's unlock goes unheard, and she starts poker meanwhile. When her control begins at the
/// next check, the running processes cannot be listed: poker is judged as a start when they can.
TEST_F(ApplicationRestrictions, AControlBegunLateJudgesAsStartedWhatItsFirstWholeLookFinds) {
    Begin(R"({"blackList": "poker"})");
    Play(R"([{"logOn": "tom"}, {"at": "10:00:00", "lock": "mia"}])");
    sessions.FailWith(qor::result::AccessDenied);
    Play(R"({"unlock": "mia"})");
    sessions.FailWith(qor::result::Ok);
    EXPECT_THAT(Launch("10:00:01", "poker"), IsEmpty());
    FailAfterTrace(processes, "Creating process enumerator");
    EXPECT_THAT(Until("10:00:03"), IsEmpty());
    host.tracer.Divert({});
    EXPECT_EQ(Until("10:05:00"),
              (Lines{"10:00:06 mia poker is blocked (black list)", "10:00:06 mia poker is terminated"}));
}

TEST_F(ApplicationRestrictions, WithUsageEventsOnlyTheTimeInFrontCounts) {
    Begin(R"({"limits": {"talk": {"dayLimit": 900}, "chess": {}}})",
          R"("start": "2024-01-08 09:59:00", "usageEvents": true)");
    EXPECT_THAT(Launch("10:00:00", "talk"), IsEmpty());
    EXPECT_EQ(Launch("10:00:00"), Lines{"10:00:00 mia chess is in use"});
    EXPECT_EQ(Do("11:00:00", "focus", "talk"), Lines{"11:00:00 mia talk is in use"});
    EXPECT_EQ(Do("11:04:00", "focus", "chess"), Lines{"11:04:00 mia talk is no longer in use"});
    EXPECT_EQ(ChangeRules("{}"), Lines{"11:04:00 settings change"});
    Do("12:00:00", "focus", "talk");
    EXPECT_THAT(Until("12:20:00"), Contains("12:11:00 mia talk is terminated"));
    EXPECT_EQ(Launch("13:00:00", "talk"),
              (Lines{"13:00:00 mia talk is blocked (daily limit)", "13:00:00 mia talk is terminated"}));
}

TEST_F(ApplicationRestrictions, TheSettingsAreTracedFieldByField) {
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    App("poker").id = 7;
    App("poker").hash.fill(0xab);
    Begin(R"({"blackList": "poker", "blockedCategories": "games"})");
    EXPECT_TRUE(host.tracer.Mentions(
        " Initialize with settings: {  { blackApplicationsList:  [  {  { applicationInfo:  {  { processId: 0 } "
        " { applicationHash:  [ abababababababababababababababab ]  }  { applicationId: 7 } "
        " { applicationCategoryId:  {  <empty>  }  }  { parentsCategoryIds:  [  ]  }  }  }  { askToBlock: 0 }  }  ]  "
        "} "));
    EXPECT_TRUE(host.tracer.Mentions(" { blockedAppCategories:  [ 00000000-0000-0000-0000-000000000042 ]  }  } "));
}

}  // namespace
}  // namespace tests
