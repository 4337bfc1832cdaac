#include "api/process_events.h"
#include "host/applications/process_events.h"
#include "host/task/product.h"
#include "host/task/records.h"
#include "tests/module/posix/module_allocations.h"
#include "tests/module/posix/oddly_answering.h"
#include "tests/support/scenario_test.h"

namespace wd {
namespace {

using testing::Contains;
using testing::EndsWith;
using testing::HasSubstr;

/// Mia may use the computer for no more than half a minute, and may not play poker.
constexpr const char* Limited = R"({
    "start": "2024-03-04 15:00:00",
    "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 30}, "applications": {"blackList": "poker"}}}})";
constexpr const char* Unlimited =
    R"({"start": "2024-03-04 15:00:00", "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001"}}})";
constexpr const char* LogOn = R"({"logOn": "mia"})";
constexpr const char* LaunchPoker = R"({"user": "mia", "launch": "poker"})";
constexpr const char* Limit =
    R"({"change": {"users": {"mia": {"computer": {"dayLimit": 30}, "applications": {"blackList": "poker"}}}}})";

/// The product as it runs, with the library loaded apart from the host.
struct Day {
    explicit Day(const char* scenario) {
        player.Configure(host::Field::Parse(scenario, "examples"));
        EXPECT_EQ(host.Get<host::Product>().Start(), qor::result::Ok);
    }

    ~Day() {
        host.ReleaseModuleObjects();
        EXPECT_TRUE(host.IsModuleIdle()) << testing::PrintToString(host::ReferenceFaults());
    }

    /// The host may raise over a result that it was given, but no exception of the module's may reach it. False
    /// when the host raised.
    bool Play(const char* steps) {
        bool isPlayed = true;
        for (const host::Field& step : host::Field::Parse(steps).Items()) {
            try {
                player.Play(step);
            } catch (const qor::Exception& error) {
                EXPECT_THAT(error.File(), HasSubstr("/host/"));
                isPlayed = false;
            }
        }
        return isPlayed;
    }

    /// What the product has stored of mia's time at the computer once it has stopped.
    uint32_t StopAndReadUsage() {
        EXPECT_EQ(host.Get<host::Product>().Stop(), qor::result::Ok);
        const auto stored = host.Get<host::Records>().StoredContext().computerControlContext;
        return stored.empty() ? 0 : stored[0].dayUsageDuration;
    }

    host::Host host{tests::LoadedModule()};
    host::Player player{host};
};

/// A moment at which mia comes under her limits, or meets one.
struct Moment {
    const char* name;
    const char* scenario;
    const char* before;
    const char* step;
    size_t pokers;  ///< That have been launched, and are to be terminated, once the next check is over.
};

/// A kind of allocation that the library makes.
struct Refusal {
    const char* name;

    /// Refuses the `failing`-th of them (none for 0) while `step` plays, and tells how many there were. Sets `isPlayed`
    /// as `Day::Play` answers.
    size_t (*play)(Day& day, const char* step, size_t failing, bool& isPlayed);
};

/// Each of the library's own requests of `operator new`, and each that it makes of the host's allocator.
constexpr Refusal Refusals[] = {
    {"operator new",
     [](Day& day, const char* step, size_t failing, bool& isPlayed) {
         const tests::ModuleAllocations counted(failing);
         isPlayed = day.Play(step);
         return counted.Requests();
     }},
    {"host allocation",
     [](Day& day, const char* step, size_t failing, bool& isPlayed) {
         const size_t before = day.host.allocator.Requests();
         day.host.allocator.FailRequest(failing);
         isPlayed = day.Play(step);
         day.host.allocator.FailRequest(0);
         return day.host.allocator.Requests() - before;
     }},
};

/// How many allocations of the kind that `refusal` refuses the library makes at the moment's step, undisturbed.
size_t CountRequests(const Moment& moment, const Refusal& refusal) {
    Day undisturbed(moment.scenario);
    undisturbed.Play(moment.before);
    bool isPlayed = false;
    const size_t requests = refusal.play(undisturbed, moment.step, 0, isPlayed);
    undisturbed.StopAndReadUsage();
    return requests;
}

/// Each allocation that the library makes at a logon, a change of settings or a launch is refused in turn. By the end
/// of the next check every limit holds, and holds once.
TEST(MendedFaults, WhatOneRefusedAllocationCostsIsMendedAtTheNextCheck) {
    const Moment moments[] = {{"logon", Limited, "[]", LogOn, 1},
                              {"change", Unlimited, LogOn, Limit, 1},
                              {"launch", Limited, LogOn, LaunchPoker, 2}};
    for (const auto& [moment, scenario, before, step, pokers] : moments) {
        size_t allRequests = 0;
        for (const Refusal& refusal : Refusals) {
            const auto& [refused, play] = refusal;
            const size_t requests = CountRequests({moment, scenario, before, step, pokers}, refusal);
            allRequests += requests;
            for (size_t failing = 1; failing <= requests && !HasFailure(); ++failing) {
                SCOPED_TRACE(testing::Message() << moment << ", " << refused << " " << failing << " of " << requests);
                Day day(scenario);
                day.Play(before);
                bool isPlayed = false;
                play(day, step, failing, isPlayed);

                // A change that the product could not make, or that the task refused, is the host's to make again.
                std::vector<std::string> told = day.host.transcript.TakeTexts();
                if (!isPlayed || std::ranges::any_of(told, [](const std::string& line) {
                        return line.find("settings change  ->") != line.npos;
                    })) {
                    day.Play(step);
                }
                day.Play(R"([{"at": "15:00:03"}, {"user": "mia", "launch": "poker"}, {"at": "15:01:10"}])");
                std::ranges::move(day.host.transcript.TakeTexts(), std::back_inserter(told));
                EXPECT_THAT(told, Contains(EndsWith("mia poker is terminated")).Times(pokers));

                // Once mended, nothing is there twice: no second lock, warning or start, and no time counted twice.
                EXPECT_THAT(told, Contains(EndsWith("mia is locked out")).Times(1));
                EXPECT_THAT(told, Contains(HasSubstr("mia final warning")).Times(testing::Le(1u)));
                EXPECT_THAT(told, Contains(EndsWith("mia computer time starts")).Times(testing::Le(1u)));
                EXPECT_THAT(day.StopAndReadUsage(), testing::AllOf(testing::Ge(60u), testing::Le(70u)));
            }
        }
        EXPECT_GT(allRequests, 0u) << moment;
    }
}

/// Mia may not play poker; ben, whom no control covers, is there too.
constexpr const char* PokerForbidden = R"({
    "start": "2024-03-04 15:00:00",
    "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "applications": {"blackList": "poker"}},
              "ben": {"sid": "S-1-5-21-1-2-3-1002"}}})";
constexpr const char* PokerAllowed = R"({
    "start": "2024-03-04 15:00:00",
    "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001"}, "ben": {"sid": "S-1-5-21-1-2-3-1002"}}})";
/// The same, beside leo, whose applications are controlled too: a facade runs for him before mia's control begins.
constexpr const char* PokerForbiddenBesideLeo = R"({
    "start": "2024-03-04 15:00:00",
    "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "applications": {"blackList": "poker"}},
              "ben": {"sid": "S-1-5-21-1-2-3-1002"},
              "leo": {"sid": "S-1-5-21-1-2-3-1003", "applications": {"blackList": "kart"}}}})";
constexpr const char* PokerAllowedBesideLeo = R"({
    "start": "2024-03-04 15:00:00",
    "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001"}, "ben": {"sid": "S-1-5-21-1-2-3-1002"},
              "leo": {"sid": "S-1-5-21-1-2-3-1003", "applications": {"blackList": "kart"}}}})";
constexpr const char* LeoLogsOn = R"({"logOn": "leo"})";
constexpr const char* BothLogOn = R"([{"logOn": "leo"}, {"logOn": "mia"}])";

/// Each allocation that the library makes when control of mia's applications is due is refused in turn: at her logon,
/// at a change that forbids poker, and at poker's launch, with no facade running before and with one running for leo.
/// Poker is launched while control is due, and then whatever makes the control good first (the next check, a change of
/// ben's settings, a lock and an unlock, or a second logon of hers) finds it running. It started under control, and is
/// closed at once: never with the warning of a game found running when control began, in any run in which the failing
/// step reached the product.
TEST(MendedFaults, AControlMadeGoodLateJudgesWhatItFindsAsStarted) {
    const Moment moments[] = {{"logon", PokerForbidden, "[]", LogOn, 1},
                              {"change", PokerAllowed, LogOn, Limit, 1},
                              {"launch", PokerForbidden, LogOn, LaunchPoker, 1},
                              {"logon beside leo", PokerForbiddenBesideLeo, LeoLogsOn, LogOn, 1},
                              {"change beside leo", PokerAllowedBesideLeo, BothLogOn, Limit, 1},
                              {"launch beside leo", PokerForbiddenBesideLeo, BothLogOn, LaunchPoker, 1}};
    const struct {
        const char* name;
        const char* steps;
    } followUps[] = {{"the next check", "[]"},
                     {"a change of ben's settings", R"({"change": {"users": {"ben": {"safeSearch": true}}}})"},
                     {"a lock and an unlock", R"([{"lock": "mia"}, {"unlock": "mia"}])"},
                     {"a second logon", R"({"logOn": "mia"})"}};
    size_t runs = 0, warned = 0;
    for (const auto& [moment, scenario, before, step, pokers] : moments) {
        for (const Refusal& refusal : Refusals) {
            const auto& [refused, play] = refusal;
            const size_t requests = CountRequests({moment, scenario, before, step, pokers}, refusal);
            for (const auto& [followUp, steps] : followUps) {
                for (size_t failing = 1; failing <= requests && !HasFailure(); ++failing) {
                    SCOPED_TRACE(testing::Message() << moment << ", then " << followUp << ", " << refused << " "
                                                    << failing << " of " << requests);
                    Day day(scenario);
                    day.Play(before);
                    bool isPlayed = false;
                    play(day, step, failing, isPlayed);
                    // A step that the host could not finish, or a change that the product refused, is made again, and
                    // only then is control due: poker runs before it, and is rightly found running.
                    std::vector<std::string> told = day.host.transcript.TakeTexts();
                    const bool isDue = isPlayed && std::ranges::none_of(told, [](const std::string& line) {
                                           return line.find("settings change  ->") != line.npos;
                                       });
                    if (step != LaunchPoker) day.Play(LaunchPoker);
                    day.Play(steps);
                    if (!isDue) day.Play(step);
                    day.Play(R"({"at": "15:01:10"})");
                    std::ranges::move(day.host.transcript.TakeTexts(), std::back_inserter(told));
                    if (!isDue) continue;
                    ++runs;
                    if (std::ranges::any_of(told, [](const std::string& line) {
                            return line.find("poker: final warning") != line.npos;
                        })) {
                        ++warned;
                        ADD_FAILURE() << testing::PrintToString(told);
                    }
                    EXPECT_THAT(told, Contains(EndsWith("mia poker is terminated")).Times(testing::Ge(pokers)));
                }
            }
        }
    }
    EXPECT_EQ(warned, 0u) << "of " << runs << " runs";
}

using OddlyAnsweringSource =
    tests::OddlyAnswering<app_ctrl::IProcessMonitorEventsSource, app_ctrl::IProcessMonitorEvents>;

/// The source answers oddly and tells of no start: mia's poker runs unheard until a change of settings finds it, and
/// judges it as started: it is closed at once, never with the warning of a game found running. Ben, whom no control
/// covers, plays it all along.
TEST(MendedFaults, AnOddAnswerOfTheProcessEventsSourceLeavesNoGameFoundRunning) {
    Day day(PokerForbidden);
    OddlyAnsweringSource source(day.host.Get<host::ProcessEvents>().lifetime, false);
    day.host.locator.Provide<app_ctrl::IProcessMonitorEventsSource>(source);
    day.Play(R"([{"logOn": "mia"}, {"logOn": "ben"}, {"user": "mia", "launch": "poker"},
                 {"user": "ben", "launch": "poker"}, {"at": "15:00:30"}])");
    std::vector<std::string> told = day.host.transcript.TakeTexts();
    EXPECT_THAT(told, testing::Not(Contains(testing::AnyOf(HasSubstr("poker is"), HasSubstr("poker:")))));
    day.Play(R"([{"change": {"users": {"ben": {"safeSearch": true}}}}, {"at": "15:01:00"}])");
    std::ranges::move(day.host.transcript.TakeTexts(), std::back_inserter(told));
    EXPECT_THAT(told, testing::Not(Contains(HasSubstr("poker: final warning")))) << testing::PrintToString(told);
    EXPECT_THAT(told, Contains(EndsWith("mia poker is terminated")).Times(1));
    EXPECT_THAT(told, testing::Not(Contains(HasSubstr("ben poker is"))));
    day.StopAndReadUsage();  // before the source goes
}

/// The source answers oddly, and tells of each start all the same: control is whole, and mia's poker is blocked at its
/// launch.
TEST(MendedFaults, AnOddAnswerOfAProcessEventsSourceThatTellsLeavesControlWhole) {
    Day day(PokerForbidden);
    OddlyAnsweringSource source(day.host.Get<host::ProcessEvents>().lifetime, true);
    day.host.locator.Provide<app_ctrl::IProcessMonitorEventsSource>(source);
    day.Play(R"([{"logOn": "mia"}, {"logOn": "ben"}, {"at": "15:00:10"}, {"user": "mia", "launch": "poker"},
                 {"user": "ben", "launch": "poker"}, {"at": "15:00:30"}])");
    const std::vector<std::string> told = day.host.transcript.TakeTexts();
    EXPECT_THAT(told, Contains("15:00:10 mia poker is blocked (black list)")) << testing::PrintToString(told);
    EXPECT_THAT(told, testing::Not(Contains(HasSubstr("poker: final warning"))));
    EXPECT_THAT(told, testing::Not(Contains(HasSubstr("ben poker is"))));
    day.StopAndReadUsage();  // before the source goes
}

}  // namespace
}  // namespace wd
