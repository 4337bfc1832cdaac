#include "api/processes.h"
#include "api/web_site_control/categorizer.h"
#include "host/desktop/catalogue.h"
#include "host/desktop/sessions.h"
#include "host/social_networks/social_networks.h"
#include "host/task/records.h"
#include "tests/module/family.h"
#ifndef _WIN32
#include "tests/module/posix/module_allocations.h"
#endif
#include "tests/support/scenario_test.h"

namespace wd {
namespace {

using namespace parental_control;

/// One short run of the whole product, in which something goes wrong.
class Ordeal {
public:
    explicit Ordeal(const ModuleExports& module = Module) : host(module) {
        player_.Configure(host::Field::Parse(tests::EveryControl, "examples"));
        const UserId& mia = host.Get<host::Users>().Named("mia").id;
        const auto today = static_cast<uint32_t>(qor::datetime::LocalDayStart(host.clock.Now()).ToUnixSeconds());
        const qor::Hash16 kart = host.Get<host::Catalogue>().GetApplication("kart").hash;
        records_.StoreContext(
            {.socialNetworkContext = {{.userSid = mia, .plainItems = {{1, 2}}}},
             .applicationControlContext = {{mia, today, {{kart, KartUsedSeconds, ApplicationUsageContext::NoOutage}}}},
             .computerControlContext = {{mia, ComputerUsedSeconds, today, 0}}});
    }

    /// The family's day, in which something goes wrong. Afterwards the library can unload, and nothing that was stored
    /// has been lost. Where the trouble passes, `settle` ends it before the day does: no control of a task that started
    /// failed open meanwhile, and then every control holds, once a task that said that it could not start has been
    /// started again.
    /// `upset`, where given, is what goes wrong once the product has started: while it lasts, ben, whom no control
    /// covers, gets every page, post and message as it is.
    void Endure(const std::function<void()>& settle = {}, const std::function<void()>& upset = {}) {
        host::Product& product = host.Get<host::Product>();
        const qor::ResultCode started = product.Start();
        hasStartFailed = qor::Failed(started);
        host.transcript.TakeTexts();
        if (upset) {
            upset();
            ExpectUncoveredUserSpared();
        }
        // A product whose task could not start goes on with the day as well: what the start left in force may begin
        // application control, and must judge what it finds as started.
        for (const host::Field& step : host::Field::Parse(tests::EveryControlActs).Items()) Play(step);
        const std::vector<std::string> day = host.transcript.TakeTexts();
        CountBlackListedFinalWarnings(day);
        if (qor::Succeeded(started)) {
            // A service that stays broken may keep the checks of time from acting: applications and computer time
            // are shown where the trouble passes.
            if (settle || upset) ExpectNoDenialFailsOpen(day);
            if (settle) ExpectTimeIsControlled(day);
        }
        if (settle) {
            settle();
            if (hasStartFailed) StartAgain();
            ExpectControlsHold();
        }
        product.Stop();
        host.ReleaseModuleObjects();
        EXPECT_TRUE(host.IsModuleIdle()) << testing::PrintToString(host::ReferenceFaults());

        const TaskContext stored = records_.StoredContext();
        const UserId& mia = host.Get<host::Users>().Named("mia").id;
        const auto social = std::ranges::find(stored.socialNetworkContext, mia, &SocialNetworkUserContext::userSid);
        ASSERT_NE(social, stored.socialNetworkContext.end());
        EXPECT_THAT(social->plainItems, testing::Contains(SocialNetworkPlainItem{1, 2}));
        ASSERT_EQ(stored.computerControlContext.size(), 1u);
        EXPECT_GE(stored.computerControlContext[0].dayUsageDuration, ComputerUsedSeconds);
        ASSERT_EQ(stored.applicationControlContext.size(), 1u);
        EXPECT_THAT(
            stored.applicationControlContext[0].applications,
            testing::Contains(testing::Field(&ApplicationUsageContext::usedTime, testing::Ge(KartUsedSeconds))));
    }

    host::Host host;
    /// Whether the product's first start failed, and whether the task's own start was what failed.
    bool hasStartFailed = false;
    bool hasTaskStartFailed = false;
    /// The final warnings that a black-listed application was given, which are none whatever fails.
    size_t blackListedFinalWarnings = 0;
    std::string firstBlackListedFinalWarning;
    /// Denied actions that rest on the failing service alone, which may be delivered meanwhile.
    std::vector<std::string_view> unjudged;
    /// False while the users of processes cannot be found: then failing is the safe answer for everybody.
    bool isUserFound = true;

private:
    // Of mia's day five minutes are left when the day begins, and of kart's less, so that kart runs out before the
    // computer locks: enough for the day, not for the check that follows.
    static constexpr uint32_t ComputerUsedSeconds = 7200 - 300;
    static constexpr uint32_t KartUsedSeconds = 1800 - 200;

    /// The host may raise over a result that it was given, but no exception of the module's may reach it.
    void Play(const host::Field& step) {
        try {
            player_.Play(step);
        } catch (const qor::Exception& error) {
            EXPECT_THAT(error.File(), testing::HasSubstr("/host/"));
        }
    }

    /// What ben sends and gets arrives as it is. Where his own processes cannot be told apart, all may be refused.
    void ExpectUncoveredUserSpared() {
        for (const host::Field& step : host::Field::Parse(tests::UncoveredActs).Items()) Play(step);
        const testing::Matcher<std::string> delivered =
            testing::AnyOf("  ->  delivered", "  ->  delivered unseen (encrypted)");
        const testing::Matcher<std::string> spared =
            isUserFound ? delivered : testing::AnyOf(delivered, "  ->  " + std::string(Refused));
        for (const std::string& line : host.transcript.TakeTexts()) {
            const size_t arrow = line.find("  ->  ");
            ASSERT_NE(arrow, line.npos) << line;
            EXPECT_THAT(line.substr(arrow), spared) << line;
        }
        if (!isUserFound) return;
        host::SocialNetworks& site = host.Get<host::SocialNetworks>();
        const host::User& ben = host.Get<host::Users>().Named("ben");
        for (const std::string line : tests::UncoveredLines) {
            EXPECT_EQ(site.Post(ben, {line}), line);
            EXPECT_EQ(site.View(ben, {line}), line);
        }
    }

    /// Whether a line of `day` before `end` tells of `event`.
    static bool Shows(const std::vector<std::string>& day, std::string_view event,
                      std::vector<std::string>::const_iterator end) {
        return std::any_of(day.begin(), end, [&](const std::string& line) { return line.find(event) != line.npos; });
    }

    /// While something goes wrong, a control may refuse more than it should, never less: no page is delivered that the
    /// lists deny, no message to a contact they forbid and no key word is sent unreported.
    void ExpectNoDenialFailsOpen(const std::vector<std::string>& day) const {
        const auto outcome = [&](std::string_view action) -> std::optional<std::string> {
            const std::string head = std::string(action) + "  ->  ";
            for (const std::string& line : day) {
                if (const size_t at = line.find(head); at != line.npos) return line.substr(at + head.size());
            }
            return std::nullopt;  // The step went wrong before the request.
        };

        const struct {
            const char* control;
            const char* action;
        } denied[] = {{"web sites", "GET http://casino.example/"},
                      {"categories", "GET http://games.example/"},
                      {"categories", "GET http://horror.example/"},
                      {"safe search", "GET https://www.bing.com/search?q=owls"},
                      {"personal data", "POST http://prizes.example/"},
                      {"downloads", "GET http://prizes.example/a.txt"},
                      {"social networks", "sends \"vodka?\" to eve in party"}};
        for (const auto& [control, action] : denied) {
            if (std::ranges::find(unjudged, std::string_view(action)) != unjudged.end()) continue;
            EXPECT_THAT(outcome(action), testing::Not(testing::Optional(testing::StartsWith("delivered"))))
                << control << " failed open";
        }

        const struct {
            const char* action;
            const char* report;
        } watched[] = {{"POST http://prizes.example/", "sends the key word \"vodka\" to http://prizes.example/"},
                       {"sends \"vodka?\" to eve in party", "sends the key word \"vodka\" to http://social.example/"}};
        for (const auto& [action, report] : watched) {
            const std::optional<std::string> sent = outcome(action);
            EXPECT_TRUE(!sent || sent == Refused || Shows(day, report, day.end()))
                << "key words failed open: " << action;
        }
    }

    /// No forbidden game is let be, and the computer's time is counted.
    static void ExpectTimeIsControlled(const std::vector<std::string>& day) {
        const auto shows = [&](std::string_view event, std::vector<std::string>::const_iterator end) {
            return Shows(day, event, end);
        };

        // A control is on when it acts; where the failure cost the event that says so, its next step shows it. Back on
        // at the next check, it finds a game that was started meanwhile, and judges that start as it would have: before
        // the settings change, which would switch on again what the failure switched off.
        const auto change = std::ranges::find_if(
            day, [](const std::string& line) { return line.find(" settings change") != line.npos; });
        EXPECT_TRUE(shows("poker is terminated", change)) << "applications failed open";
        EXPECT_FALSE(shows("poker: final warning, closes at", day.end()))
            << "a start was taken for a game found running";
        EXPECT_TRUE(shows("computer time starts", day.end()) || shows("warning: computer time ends at", day.end()))
            << "computer time failed open";
    }

    /// Where the product could not start, it starts again through the host, with no stop between the two starts. A
    /// start of the task after one that failed is whole. Where what failed was a control that the host drives, the
    /// task's start stands and the host starts its controls again. A task that could not be made is made then.
    void StartAgain() {
        host::Product& product = host.Get<host::Product>();
        hasTaskStartFailed = !product.IsTaskStarted();
        ASSERT_EQ(product.Start(), qor::result::Ok);
        ASSERT_TRUE(product.IsTaskStarted());
    }

    /// A black-listed application may never run, so it is never warned of as one found running when control began.
    void CountBlackListedFinalWarnings(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            if (line.find("final warning, closes at") == line.npos || !line.ends_with("(black list)")) continue;
            if (blackListedFinalWarnings++ == 0) firstBlackListedFinalWarning = line;
        }
    }

    /// A failure may cost what was under way, but it switches no control off for later.
    void ExpectControlsHold() {
        CountBlackListedFinalWarnings(host.transcript.TakeTexts());
        for (const host::Field& step : host::Field::Parse(tests::EveryControlHolds).Items()) Play(step);
        const std::vector<std::string> events = host.transcript.TakeTexts();
        CountBlackListedFinalWarnings(events);
        for (const char* event :
             {"computer time starts", "poker is blocked (black list)",
              "GET https://www.bing.com/search?q=cats  ->  redirect to "
              "https://www.bing.com/search?q=cats&adlt=strict",
              "GET http://casino.example/  ->  block page (black list)",
              "GET http://horror.example/  ->  block page (categories 22)",
              "sends the key word \"vodka\" to http://prizes.example/", "kart is terminated", "is locked out"}) {
            EXPECT_THAT(events, testing::Contains(testing::EndsWith(event)));
        }
    }

    static constexpr std::string_view Refused = "refused by the host (a filter failed)";

    host::Player player_{host};
    host::Records& records_ = host.Get<host::Records>();
};

/// What the runs of a sweep came to, which it reports: every run is counted, those whose start failed among them.
struct Tally {
    /// `run` names the run in the report of the first warning.
    void Add(const Ordeal& ordeal, const std::string& run = {}) {
        ++runs;
        failedStarts += ordeal.hasStartFailed ? 1 : 0;
        failedTaskStarts += ordeal.hasTaskStartFailed ? 1 : 0;
        if (ordeal.blackListedFinalWarnings == 0) return;
        ++warnedRuns;
        if (ordeal.hasStartFailed) ++warnedAfterFailedStarts;
        if (firstWarning.empty()) firstWarning = run + ordeal.firstBlackListedFinalWarning;
    }

    ~Tally() {
        std::cout << "[          ] " << runs << " runs, " << failedStarts << " of them with a failed start, "
                  << failedTaskStarts << " of those the task's; " << warnedRuns
                  << " runs gave a black-listed application a final warning, " << warnedAfterFailedStarts
                  << " of them after a failed start\n";
        EXPECT_EQ(warnedRuns, 0u) << firstWarning;
    }

    size_t runs = 0, failedStarts = 0, failedTaskStarts = 0, warnedRuns = 0, warnedAfterFailedStarts = 0;
    std::string firstWarning;
};

TEST(Faults, EachAllocationFailsInTurn) {
    size_t allocations = 0;
    {
        Ordeal undisturbed;
        const size_t before = undisturbed.host.allocator.Requests();
        undisturbed.Endure([&] { allocations = undisturbed.host.allocator.Requests() - before; });
    }
    ASSERT_GT(allocations, 100u);
    Tally tally;
    for (size_t failing = 1; failing <= allocations && !HasFailure(); ++failing) {
        SCOPED_TRACE(testing::Message() << "allocation " << failing << " of " << allocations);
        Ordeal ordeal;
        ordeal.host.allocator.FailRequest(failing);
        ordeal.Endure([&] { ordeal.host.allocator.FailRequest(0); });
        tally.Add(ordeal);
    }
}

// A library for Windows carries its own C++ runtime, whose `operator new` no test program can replace.
#ifndef _WIN32
/// The library's own requests of `operator new`, which it makes where the host's allocator is not asked, are refused
/// one by one: every `Shards`-th of them in each shard, so that the shards can run side by side.
struct EachOperatorNewFailsInTurn : testing::TestWithParam<size_t> {
    static constexpr size_t Shards = 8;
};

TEST_P(EachOperatorNewFailsInTurn, AndNothingIsLost) {
    size_t requests = 0;
    {
        Ordeal undisturbed(tests::LoadedModule());
        std::optional<tests::ModuleAllocations> counted(std::in_place);
        undisturbed.Endure([&] {
            requests = counted->Requests();
            counted.reset();
        });
    }
    ASSERT_GT(requests, 500u);
    Tally tally;
    for (size_t failing = GetParam() + 1; failing <= requests && !HasFailure(); failing += Shards) {
        SCOPED_TRACE(testing::Message() << "operator new " << failing << " of " << requests);
        Ordeal ordeal(tests::LoadedModule());
        std::optional<tests::ModuleAllocations> refusing(std::in_place, failing);
        ordeal.Endure([&] { refusing.reset(); });
        tally.Add(ordeal);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, EachOperatorNewFailsInTurn,
                         testing::Range<size_t>(0, EachOperatorNewFailsInTurn::Shards));

/// Mia plays poker, which she may not, and kart, which she may for four minutes a day, unwatched: while the product is
/// stopped, or after a start that could not subscribe to logons, which did not hear hers. Then the product starts, and
/// finds them running.
class UnwatchedGames {
public:
    explicit UnwatchedGames(bool afterFailedStart) : host(tests::LoadedModule()), afterFailedStart_(afterFailedStart) {
        player_.Configure(host::Field::Parse(R"({"start": "2024-03-04 15:00:00",
            "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001",
                              "applications": {"blackList": "poker", "limits": {"kart": {"dayLimit": 240}}}}}})"));
        if (afterFailedStart) {
            host::Sessions& sessions = host.Get<host::Sessions>();
            sessions.events.FailWith(qor::result::AccessDenied);
            EXPECT_NE(product.Start(), qor::result::Ok);
            sessions.events.FailWith(qor::result::Ok);
            Play(R"({"logOn": "mia"})");
        } else {
            EXPECT_EQ(product.Start(), qor::result::Ok);
            Play(R"([{"logOn": "mia"}, {"product": "stop"}])");
        }
        Play(R"([{"user": "mia", "launch": "poker"}, {"user": "mia", "launch": "kart"}])");
    }

    /// However the start went, a start that answered `Ok`, or the one that follows a failed start through the host,
    /// ends poker and counts kart: its limit comes, and the day's four minutes are stored. Poker, which may have been
    /// started after a failed start, is not given the notice of a game found running then.
    void ExpectGamesControlled() {
        const std::vector<std::string> day = Play(R"({"at": "15:10:00"})");
        EXPECT_THAT(day, testing::Contains(testing::EndsWith("mia poker is terminated")));
        if (afterFailedStart_) {
            EXPECT_THAT(day, testing::Not(testing::Contains(testing::HasSubstr("poker: final warning"))));
        }
        EXPECT_THAT(day, testing::Contains(testing::EndsWith("mia kart is terminated")));
        EXPECT_EQ(product.Stop(), qor::result::Ok);
        const TaskContext stored = host.Get<host::Records>().StoredContext();
        ASSERT_EQ(stored.applicationControlContext.size(), 1u);
        const qor::Hash16 kart = host.Get<host::Catalogue>().GetApplication("kart").hash;
        EXPECT_THAT(stored.applicationControlContext[0].applications,
                    testing::Contains(testing::AllOf(testing::Field(&ApplicationUsageContext::appId, kart),
                                                     testing::Field(&ApplicationUsageContext::usedTime, 240u))));
    }

    host::Host host;
    host::Player player_{host};
    host::Product& product = host.Get<host::Product>();

private:
    std::vector<std::string> Play(std::string_view steps) {
        for (const host::Field& step : host::Field::Parse(steps).Items()) player_.Play(step);
        return host.transcript.TakeTexts();
    }

    const bool afterFailedStart_;
};

/// A start of a product that is stopped, and a start after a failed one.
struct EachOperatorNewOfAStartAmongUnwatchedGamesFailsInTurn : testing::TestWithParam<bool> {};

TEST_P(EachOperatorNewOfAStartAmongUnwatchedGamesFailsInTurn, AndTheGamesAreControlled) {
    size_t requests = 0;
    {
        UnwatchedGames undisturbed(GetParam());
        const tests::ModuleAllocations counted;
        ASSERT_EQ(undisturbed.product.Start(), qor::result::Ok);
        requests = counted.Requests();
    }
    ASSERT_GT(requests, 50u);
    size_t failedStarts = 0;
    for (size_t failing = 1; failing <= requests && !HasFailure(); ++failing) {
        SCOPED_TRACE(testing::Message() << "operator new " << failing << " of " << requests);
        UnwatchedGames games(GetParam());
        std::optional<tests::ModuleAllocations> refusing(std::in_place, failing);
        const qor::ResultCode started = games.product.Start();
        refusing.reset();
        if (qor::Failed(started)) {
            ++failedStarts;
            ASSERT_EQ(games.product.Start(), qor::result::Ok);
        }
        games.ExpectGamesControlled();
        games.host.ReleaseModuleObjects();
        EXPECT_TRUE(games.host.IsModuleIdle()) << testing::PrintToString(games.host.IdleFaults());
    }
    std::cout << "[          ] " << requests << " runs, " << failedStarts << " of them with a failed start\n";
}

INSTANTIATE_TEST_SUITE_P(Faults, EachOperatorNewOfAStartAmongUnwatchedGamesFailsInTurn, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "AfterAFailedStart" : "WhileStopped";
                         });
#endif

TEST(Faults, EachServiceIsAbsentAndThenFailsInTurn) {
    const auto services = Ordeal().host.locator.Keys();
    Tally tally;
    for (const host::Locator::Key& service : services) {
        for (bool isAbsent : {true, false}) {
            const std::string run =
                (testing::Message() << (isAbsent ? "absent: 0x" : "failing: 0x") << std::hex << service.id).GetString();
            SCOPED_TRACE(run);
            Ordeal ordeal;
            ordeal.host.tracer.SetLevel(qor::TraceLevel::Detail);
            if (isAbsent) {
                ordeal.host.locator.Withhold(service);
            } else {
                ordeal.host.locator.Break(service, qor::result::AccessDenied);
            }
            ordeal.Endure();
            tally.Add(ordeal, run + ": ");
        }
    }
}

TEST(Faults, EachServiceAnswersBadlyAndOnlyTheControlsThatNeedItRefuse) {
    const struct {
        const char* trouble;
        qor::ResultCode answer;
    } troubles[] = {{"absent at the start", qor::result::Ok},
                    {"failing", qor::result::AccessDenied},
                    {"not ready", qor::result::NotReady},
                    {"an odd answer", qor::result::False}};
    const auto services = Ordeal().host.locator.Keys();
    Tally tally;
    for (const host::Locator::Key& service : services) {
        for (const auto& [trouble, answer] : troubles) {
            const std::string run = (testing::Message() << trouble << ": 0x" << std::hex << service.id).GetString();
            SCOPED_TRACE(run);
            Ordeal ordeal;
            ordeal.isUserFound = service.id != app_ctrl::IProcessMonitor::iid;
            // Without its categoriser the web-site control still judges by its lists and the cloud.
            if (service.id == categorizer::ICategorizerSource::iid) ordeal.unjudged = {"GET http://games.example/"};
            const bool isAbsent = answer == qor::result::Ok;
            if (isAbsent) ordeal.host.locator.Withhold(service);
            ordeal.Endure({}, [&] {
                if (!isAbsent) ordeal.host.locator.Break(service, answer);
            });
            tally.Add(ordeal, run + ": ");
        }
    }
}

}  // namespace
}  // namespace wd
