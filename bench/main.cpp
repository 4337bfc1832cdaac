#include <cstdio>
#include <map>

#include "bench/bench.h"

// Every heap of the process ends in the C library's malloc, so that is where allocations are counted.
static thread_local size_t allocations = 0;

extern "C" void* __libc_malloc(size_t size);

extern "C" void* malloc(size_t size) noexcept {
    ++allocations;
    return __libc_malloc(size);
}

namespace bench {
namespace {

struct RatioRow {
    std::string title;
    std::string numerator;
    std::string denominator;
    double limit;
    bool isUpperLimit;
};

std::vector<RatioRow>& RatioRows() {
    static std::vector<RatioRow> rows;
    return rows;
}

class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string& arguments = run.run_name.args;
            costs_[run.run_name.function_name + (arguments.empty() ? "" : "/") + arguments] = CostOf(run);
        }
    }

    void Finalize() override {
        std::printf("\n%-84s %8s   %s\n", "Ratio", "Measured", "Goal");
        for (const auto& [title, numerator, denominator, limit, isUpperLimit] : RatioRows()) {
            if (!costs_.contains(numerator) || !costs_.contains(denominator)) continue;
            const double ratio = costs_[numerator] / costs_[denominator];
            const bool isMet = isUpperLimit ? ratio <= limit : ratio >= limit;
            std::printf("%-84s %8.2f   at %s %g%s\n", title.c_str(), ratio, isUpperLimit ? "most" : "least", limit,
                        isMet ? "" : "  MISSED");
        }
    }

private:
    static double CostOf(const Run& run) {
        if (run.counters.contains("heap_bytes")) return run.counters.at("heap_bytes");
        if (run.counters.contains("bytes_per_second")) return 1 / run.counters.at("bytes_per_second");
        return run.real_accumulated_time / run.iterations;
    }

    std::map<std::string, double> costs_;
};

}  // namespace

Ratio::Ratio(std::string title, std::string numerator, std::string denominator, AtMost goal) {
    RatioRows().push_back({std::move(title), std::move(numerator), std::move(denominator), goal.limit, true});
}

Ratio::Ratio(std::string title, std::string numerator, std::string denominator, AtLeast goal) {
    RatioRows().push_back({std::move(title), std::move(numerator), std::move(denominator), goal.limit, false});
}

RunningProduct::RunningProduct(std::string_view scenario) {
    host.transcript.Mute();
    player.Configure(host::Field::Parse(scenario, "examples"));
    qor::CheckResult(product.Start());
}

AllocationCounter::AllocationCounter(benchmark::State& state) : state_(state), before_(allocations) {}

AllocationCounter::~AllocationCounter() {
    state_.counters["allocations"] = benchmark::Counter(allocations - before_, benchmark::Counter::kAvgIterations);
}

}  // namespace bench

int main(int count, char** arguments) {
    benchmark::Initialize(&count, arguments);
    bench::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
