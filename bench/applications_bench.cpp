#include "bench/bench.h"
#include "host/desktop/processes.h"

namespace {

/// One periodic check of a child's running applications, each with a limit that is far off.
void ApplicationCheck(benchmark::State& state) {
    std::vector<std::string> names;
    std::string limits;
    for (int64_t i = 0; i < state.range(0); ++i) {
        names.push_back("application " + std::to_string(i));
        limits += (i == 0 ? "\"" : ", \"") + names.back() + R"(": {"dayLimit": 7200, "forbidden": "21:00-24:00"})";
    }
    bench::RunningProduct product(R"({"timeZone": "Europe/Berlin", "start": "2024-01-08 10:00:00",
        "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "applications": {"limits": {)" +
                                  limits + "}}}}}");
    host::Host& host = product.host;
    product.sessions.LogOn(product.User("mia"));
    for (const std::string& name : names) {
        host.Get<host::Processes>().Launch(product.User("mia"), host.Get<host::Catalogue>().GetApplication(name));
    }

    // The wall clock stands still, so that no limit is ever reached. Every twentieth check also saves the context.
    const host::DateTime now = host.clock.Now();
    const auto period = std::chrono::seconds(3);
    const bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        host.clock.Set(now - period);
        host.clock.Advance(period);
    }
}
BENCHMARK(ApplicationCheck)->Arg(100)->Arg(1000);

const bench::Ratio applications{"a periodic check, 1,000 running applications against 100", "ApplicationCheck/1000",
                                "ApplicationCheck/100", bench::AtMost{13}};

}  // namespace
