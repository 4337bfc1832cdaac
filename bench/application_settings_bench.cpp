/*
 * Times a full walk through a user's applications and checks that the time grows in step with
 * their number.
 */
#include "bench/bench.h"
#include "host/application_settings/settings_window.h"

namespace {

using namespace wd::parental_control;

/// Every application is stored for the user as well, so that each is looked up in that list and met twice.
void EnumerateApplications(benchmark::State& state) {
    host::Host host{wd::Module};
    auto& window = host.Get<host::SettingsWindow>();
    auto& stored = window.store.record.User(u"mia").own.applications;
    for (int i = 0; i < state.range(0); ++i) {
        stored.AppendDefault()->applicationId = window.installed.Install("application " + std::to_string(i)).id;
    }
    // The settings are opened once, before the loop, so only the making of an enumerator and the
    // walk itself are timed.
    const auto settings = window.Open("mia");

    for (auto _ : state) {
        const auto enumerator = qor::Fetch(*settings, &IUserApplicationSettings::CreateApplicationEnumerator);
        int count = 0;
        for (ApplicationDescription description; enumerator->MoveNext() == qor::result::Ok; ++count) {
            enumerator->GetCurrent(&description);
        }
        // A walk that ended early would look fast, and the ratio below would compare unequal work.
        if (count != state.range(0)) state.SkipWithError("applications are missing");
    }
}
BENCHMARK(EnumerateApplications)->Arg(1000)->Arg(10000)->MinTime(2)->Unit(benchmark::kMillisecond);

// Ten times the applications may take at most 13 times as long: linear growth gives about 10,
// quadratic growth about 100.
const bench::Ratio growth{"enumerating applications, 10,000 against 1,000", "EnumerateApplications/10000",
                          "EnumerateApplications/1000", bench::AtMost{13}};

}  // namespace
