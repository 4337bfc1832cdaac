/*
 * Sends one user's web requests through a running product and measures the time and allocations of
 * a single request, the gain from sending on several threads, and the heap still in use after
 * many. Traffic owns the product and logs the user on before a browser can be opened. The
 * browser's process id then stands for the user in each request.
 */
#include <thread>

#include <malloc.h>

#include "bench/bench.h"
#include "tests/module/family.h"

namespace bench {
namespace {

/// Every filter sees these requests and their responses, and lets them pass.
class Traffic {
public:
    Traffic() { running_.sessions.LogOn(mia_); }

    uint32_t OpenBrowser() {
        host::Host& host = running_.host;
        return host.Get<host::Processes>().Launch(mia_, host.Get<host::Catalogue>().GetApplication("browser"))->id;
    }

    host::Exchange Send(uint32_t browser, const std::string& url) {
        return running_.pipeline.Send(browser, host::Request::Get(url), page_);
    }

    host::Clock& Clock() { return running_.host.clock; }

private:
    // Must stay ahead of mia_: members are built in the order of their declaration, and mia_ is
    // looked up in this one.
    RunningProduct running_{tests::EveryControl};
    const host::User& mia_ = running_.User("mia");
    const host::Response page_ = host::Response::Page();
};

const std::string Article = "http://news.example/world/article?id=1234";

void ThroughAllFilters(benchmark::State& state) {
    Traffic traffic;
    const uint32_t browser = traffic.OpenBrowser();
    qor::Check(traffic.Send(browser, Article).outcome == host::Exchange::Outcome::Delivered);
    const AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(traffic.Send(browser, Article));
}
BENCHMARK(ThroughAllFilters);

/// The same number of requests, shared out among the threads. All are one user's, which is the hardest case.
void RequestsOnThreads(benchmark::State& state) {
    // Thread counts must divide this evenly: 4 threads send 10,000 each, and SetItemsProcessed
    // reports the whole 40,000.
    constexpr int Requests = 40'000;
    const int threadCount = static_cast<int>(state.range(0));
    Traffic traffic;
    for (auto _ : state) {
        // The vector's destructor joins the threads, so an iteration lasts until the last of them
        // is done.
        std::vector<std::jthread> threads;
        for (int i = 0; i < threadCount; ++i) {
            threads.emplace_back([&, browser = traffic.OpenBrowser()] {
                for (int sent = 0; sent < Requests / threadCount; ++sent) traffic.Send(browser, Article);
            });
        }
    }
    state.SetItemsProcessed(state.iterations() * Requests);
}
BENCHMARK(RequestsOnThreads)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
// The costs are times, so the single thread goes on top: 90 ms against 30 ms gives 3.
const Ratio scaling{"requests a second, 4 threads against 1", "RequestsOnThreads/1", "RequestsOnThreads/4", AtLeast{3}};

/// Each address is new, and every tenth is blocked. A hundred requests take a simulated second.
void MemoryAfterRequests(benchmark::State& state) {
    const auto heapInUse = [] { return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd); };
    for (auto _ : state) {
        const double before = heapInUse();
        Traffic traffic;
        const uint32_t browser = traffic.OpenBrowser();
        for (int64_t sent = 0; sent < state.range(0); ++sent) {
            // Seven digits throughout, up to 1,999,999, so that addresses do not grow longer in
            // the larger run.
            const std::string number = std::to_string(1'000'000 + sent);
            traffic.Send(browser, (sent % 10 == 0 ? "http://casino.example/" : "http://news.example/") + number);
            if (sent % 10 == 0) traffic.Clock().Advance(std::chrono::milliseconds(100));
        }
        // Read while traffic still lives, so that what the product holds is included. The reporter
        // takes this counter as the cost, in place of the time.
        state.counters["heap_bytes"] = heapInUse() - before;
    }
}
BENCHMARK(MemoryAfterRequests)->Arg(10'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);
const Ratio growth{"memory after 1,000,000 requests against 10,000", "MemoryAfterRequests/1000000",
                   "MemoryAfterRequests/10000", AtMost{1.05}};

}  // namespace
}  // namespace bench
