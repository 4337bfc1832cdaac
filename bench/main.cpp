/*
 * Counts heap allocations, sets up the product that the benchmarks drive, and runs them with a
 * reporter that compares their costs. Each Ratio leaves a row in a shared table as it is
 * constructed. The reporter files the cost of each repetition under its benchmark's name, and at
 * the end looks up both names of a row and prints their ratio beside the goal.
 */
#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

#include <malloc.h>

#include "bench/bench.h"

// Every heap of the process ends in the C library's malloc, so that is where allocations are counted.
static thread_local size_t allocations = 0;

extern "C" void* __libc_malloc(size_t size);

// Takes the place of the library's malloc for the process. It must go on to __libc_malloc, as a
// call to malloc would come back here without end.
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

// Ratios are namespace-scope constants in several source files, whose order of construction is not
// fixed. A static inside the function exists from the first call, whichever that is.
std::vector<RatioRow>& RatioRows() {
    static std::vector<RatioRow> rows;
    return rows;
}

class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_None) {}

    /// Shows the median of the repetitions of a benchmark, and keeps the cost of each.
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") shown.push_back(run);
                continue;
            }
            // A lone run has no median to stand for it, so it is shown itself.
            if (runs.size() == 1) shown.push_back(run);
            if (run.error_occurred) continue;
            const std::string& arguments = run.run_name.args;
            // The key leaves out other parts of the name, such as a fixed iteration count or
            // real_time, so "RequestsOnThreads/1" is found although that benchmark uses real time.
            costs_[run.run_name.function_name + (arguments.empty() ? "" : "/") + arguments].push_back(CostOf(run));
        }
        ConsoleReporter::ReportRuns(shown);
    }

    /// The median of the ratios of the costs of each repetition, the first of one with the first of the other and so
    /// on, and their range.
    void Finalize() override {
        std::printf("\n%-100s %8s %15s   %s\n", "Ratio", "Median", "Range", "Goal");
        for (const auto& [title, numerator, denominator, limit, isUpperLimit] : RatioRows()) {
            // A benchmark that was filtered out or failed each time has no costs. Its row is
            // skipped before operator[] could add an empty list, as front() below needs at least
            // one ratio.
            if (!costs_.contains(numerator) || !costs_.contains(denominator)) continue;
            const std::vector<double>& above = costs_[numerator];
            const std::vector<double>& below = costs_[denominator];
            std::vector<double> ratios;
            for (size_t run = 0; run < std::min(above.size(), below.size()); ++run) {
                ratios.push_back(above[run] / below[run]);
            }
            std::ranges::sort(ratios);
            // Five ratios give index 2, four the mean of indexes 1 and 2.
            const double median = ratios.size() % 2 ? ratios[ratios.size() / 2]
                                                    : (ratios[ratios.size() / 2 - 1] + ratios[ratios.size() / 2]) / 2;
            const bool isMet = isUpperLimit ? median <= limit : median >= limit;
            char range[32];
            std::snprintf(range, sizeof range, "%.2f-%.2f", ratios.front(), ratios.back());
            std::printf("%-100s %8.2f %15s   at %s %g%s\n", title.c_str(), median, range,
                        isUpperLimit ? "most" : "least", limit, isMet ? "" : "  MISSED");
        }
    }

private:
    static double CostOf(const Run& run) {
        if (run.counters.contains("heap_bytes")) return run.counters.at("heap_bytes");
        // Inverted to seconds a byte, so that a larger number means a worse result here too.
        if (run.counters.contains("bytes_per_second")) return 1 / run.counters.at("bytes_per_second");
        return run.real_accumulated_time / run.iterations;
    }

    std::map<std::string, std::vector<double>> costs_;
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

size_t HeapBytesInUse() {
    const struct mallinfo2 heap = mallinfo2();
    // Blocks that malloc maps on their own are counted in hblkhd and not in uordblks.
    return heap.uordblks + heap.hblkhd;
}

AllocationCounter::AllocationCounter(benchmark::State& state) : state_(state), before_(allocations) {}

AllocationCounter::~AllocationCounter() {
    // The right side is evaluated first, so the new map entry is not counted. 3,000 allocations in
    // 1,000 iterations are shown as 3.
    state_.counters["allocations"] = benchmark::Counter(allocations - before_, benchmark::Counter::kAvgIterations);
}

}  // namespace bench

/// Unless told otherwise, each benchmark runs five times, its runs in a random order among those of the others, so that
/// what else the machine does weighs on all alike.
int main(int count, char** arguments) {
    std::vector<char*> withDefaults(arguments, arguments + count);
    const auto isGiven = [&](std::string_view flag) {
        return std::ranges::any_of(withDefaults,
                                   [&](const char* given) { return std::string_view(given).starts_with(flag); });
    };
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!isGiven("--benchmark_repetitions")) withDefaults.push_back(repetitions);
    if (!isGiven("--benchmark_enable_random_interleaving")) withDefaults.push_back(interleaving);
    count = static_cast<int>(withDefaults.size());
    // Added after the count is taken, as argv ends in a null that argc leaves out, and after the
    // last isGiven, which cannot make a string_view of a null.
    withDefaults.push_back(nullptr);
    benchmark::Initialize(&count, withDefaults.data());
    bench::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
