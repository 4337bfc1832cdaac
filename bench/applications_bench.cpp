#include "bench/bench.h"
#include "host/desktop/processes.h"

namespace {

/// One periodic check of a child's running applications, each with a limit that is far off, beside `range(1)` processes
/// of another: of a user whom no control covers, or, where `range(2)` is 1, of the system's, whose owner cannot be read
/// and which each check looks at again.
void ApplicationCheck(benchmark::State& state) {
    std::vector<std::string> names;
    std::string limits;
    for (int64_t i = 0; i < state.range(0); ++i) {
        names.push_back("application " + std::to_string(i));
        limits += (i == 0 ? "\"" : ", \"") + names.back() + R"(": {"dayLimit": 7200, "forbidden": "21:00-24:00"})";
    }
    bench::RunningProduct product(R"({"timeZone": "Europe/Berlin", "start": "2024-01-08 10:00:00",
        "users": {"ben": {"sid": "S-1-5-21-1-2-3-1002"},
                  "mia": {"sid": "S-1-5-21-1-2-3-1001", "applications": {"limits": {)" +
                                  limits + "}}}}}");
    host::Host& host = product.host;
    static const host::User system{.name = "system"};
    const host::User& other = state.range(2) == 1 ? system : product.User("ben");
    for (int64_t i = 0; i < state.range(1); ++i) {
        host.Get<host::Processes>().Launch(other,
                                           host.Get<host::Catalogue>().GetApplication("service " + std::to_string(i)));
    }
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
BENCHMARK(ApplicationCheck)->Args({100, 0, 0})->Args({1000, 0, 0})->Args({1000, 200, 0})->Args({1000, 200, 1});

const bench::Ratio applications{"a periodic check, 1,000 running applications against 100", "ApplicationCheck/1000/0/0",
                                "ApplicationCheck/100/0/0", bench::AtMost{13}};
const bench::Ratio unreadable{
    "a periodic check beside 200 processes whose owner cannot be read against 200 of a user's",
    "ApplicationCheck/1000/200/1", "ApplicationCheck/1000/200/0", bench::AtMost{1.2}};

}  // namespace
