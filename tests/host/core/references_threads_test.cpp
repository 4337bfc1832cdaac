#include <gmock/gmock.h>

#include "host/core/host.h"
#include "module/module.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Threads count their references to a service apart, and the ledger adds them up: a reference taken on one thread
/// and given back on another is back, however the threads meet, and one given back twice is seen on any thread.
TEST(References, ThreadsThatShareAServiceCountItsReferencesTogether) {
    Host host(wd::Module);
    qor::ITracer& tracer = host.tracer;
    constexpr size_t Threads = 4;
    constexpr int Rounds = 50'000;
    // Each thread takes a reference, and gives back the one that the thread before it took: a thread's own count
    // wanders below 0 while the service holds few beyond its owner's reference.
    std::array<std::atomic<bool>, Threads> handed{};
    {
        std::vector<std::jthread> threads;
        for (size_t thread = 0; thread < Threads; ++thread) {
            threads.emplace_back([&, thread] {
                for (int round = 0; round < Rounds; ++round) {
                    if (!handed[thread]) {
                        tracer.AddRef();
                        handed[thread] = true;
                    }
                    if (handed[(thread + Threads - 1) % Threads].exchange(false)) tracer.Release();
                }
            });
        }
    }
    for (std::atomic<bool>& reference : handed) {
        if (reference) tracer.Release();
    }
    EXPECT_THAT(ReferenceFaults(), IsEmpty());

    std::jthread([&] {
        tracer.AddRef();
        tracer.Release();
        tracer.Release();
    }).join();
    EXPECT_THAT(ReferenceFaults(), ElementsAre(HasSubstr("host::Tracer was released more often")));
}

}  // namespace
}  // namespace host
