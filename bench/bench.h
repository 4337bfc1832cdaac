#pragma once

#include <string>

#include <benchmark/benchmark.h>

#include "host/desktop/sessions.h"
#include "host/http/pipeline.h"
#include "host/scenario/player.h"
#include "host/task/product.h"
#include "module/module.h"

namespace bench {

/// A row below the measurements: how many times the cost of one benchmark is that of another, in the same run: the
/// median over the repetitions, with their range.
/// The cost is its counter "heap_bytes", else its time for each byte, else for each iteration. Benchmarks go by their
/// names with their arguments, as in "WebSiteResponse/100".
///
///     const bench::Ratio users{"a response, 100 users against 1", "Response/100", "Response/1", bench::AtMost{1.3}};
struct AtMost {
    double limit;
};

struct AtLeast {
    double limit;
};

struct Ratio {
    Ratio(std::string title, std::string numerator, std::string denominator, AtMost goal);
    Ratio(std::string title, std::string numerator, std::string denominator, AtLeast goal);
};

/// The whole product, started with a scenario that has no steps, and with no transcript. Paths begin in examples/.
struct RunningProduct {
    explicit RunningProduct(std::string_view scenario);

    const host::User& User(std::string_view name) { return host.Get<host::Users>().Named(name); }

    host::Host host{wd::Module};
    host::Player player{host};
    host::Product& product = host.Get<host::Product>();
    host::Sessions& sessions = host.Get<host::Sessions>();
    host::Pipeline& pipeline = host.Get<host::Pipeline>();
};

/// The bytes that the heap has handed out and not been given back, by every thread.
size_t HeapBytesInUse();

/// While it lives, counts this thread's allocations: the module's and the host's, from every heap. Then reports them
/// as "allocations" for each iteration.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state);
    ~AllocationCounter();

private:
    benchmark::State& state_;
    size_t before_;
};

}  // namespace bench
