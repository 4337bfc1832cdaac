#include "host/task/product.h"
#include "host/task/records.h"
#include "tests/module/posix/module_allocations.h"
#include "tests/support/scenario_test.h"

namespace wd {
namespace {

using testing::Contains;
using testing::EndsWith;
using testing::HasSubstr;

/// Mia may use the computer for no more than half a minute, and may not play poker.
constexpr const char* Rules = R"({
    "start": "2024-03-04 15:00:00",
    "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 30}, "applications": {"blackList": "poker"}}}})";

/// The product as it runs, with the library loaded apart from the host.
struct Logon {
    Logon() {
        player.Configure(host::Field::Parse(Rules, "examples"));
        EXPECT_EQ(host.Get<host::Product>().Start(), qor::result::Ok);
    }

    /// What the product has stored of mia's time at the computer once it has stopped.
    uint32_t StopAndReadUsage() {
        EXPECT_EQ(host.Get<host::Product>().Stop(), qor::result::Ok);
        const auto stored = host.Get<host::Records>().StoredContext().computerControlContext;
        return stored.empty() ? 0 : stored[0].dayUsageDuration;
    }

    ~Logon() {
        host.ReleaseModuleObjects();
        EXPECT_TRUE(host.IsModuleIdle()) << testing::PrintToString(host::ReferenceFaults());
    }

    void Play(const char* steps) {
        for (const host::Field& step : host::Field::Parse(steps).Items()) player.Play(step);
    }

    host::Host host{tests::LoadedModule()};
    host::Player player{host};
};

constexpr const char* LogOn = R"({"logOn": "mia"})";

/// A kind of allocation that the library makes while mia logs on.
struct Refusal {
    const char* name;

    /// Refuses the `failing`-th of them (none for 0) as she logs on, and tells how many there were.
    size_t (*logOn)(Logon& logon, size_t failing);
};

TEST(LogonFaults, WhatAFailedAllocationCostsAtALogonIsMendedAtTheNextCheck) {
    const Refusal refusals[] = {
        {"operator new",
         [](Logon& logon, size_t failing) {
             const tests::ModuleAllocations counted(failing);
             logon.Play(LogOn);
             return counted.Requests();
         }},
        {"host allocation",
         [](Logon& logon, size_t failing) {
             const size_t before = logon.host.allocator.Requests();
             logon.host.allocator.FailRequest(failing);
             logon.Play(LogOn);
             logon.host.allocator.FailRequest(0);
             return logon.host.allocator.Requests() - before;
         }},
    };
    for (const auto& [name, logOn] : refusals) {
        size_t requests = 0;
        {
            Logon undisturbed;
            requests = logOn(undisturbed, 0);
            undisturbed.StopAndReadUsage();
        }
        ASSERT_GT(requests, 0u) << name;
        for (size_t failing = 1; failing <= requests && !HasFailure(); ++failing) {
            SCOPED_TRACE(testing::Message() << name << " " << failing << " of " << requests);
            Logon logon;
            logOn(logon, failing);
            logon.Play(R"([{"at": "15:00:03"}, {"user": "mia", "launch": "poker"}, {"at": "15:01:10"}])");
            const std::vector<std::string> told = logon.host.transcript.TakeTexts();
            EXPECT_THAT(told, Contains(EndsWith("mia poker is blocked (black list)")));
            // Once mended, nothing is there twice: no second lock, warning or start, and no time counted twice.
            EXPECT_THAT(told, Contains(EndsWith("mia is locked out")).Times(1));
            EXPECT_THAT(told, Contains(HasSubstr("mia final warning")).Times(testing::Le(1u)));
            EXPECT_THAT(told, Contains(EndsWith("mia computer time starts")).Times(testing::Le(1u)));
            EXPECT_THAT(logon.StopAndReadUsage(), testing::AllOf(testing::Ge(60u), testing::Le(70u)));
        }
    }
}

}  // namespace
}  // namespace wd
