/*
 * Times the product's response filter for each piece of a body, for a child with internet limits
 * among 1 or 100 such users and for a user without any. CheckPieces starts the product from a
 * generated scenario, takes the first registered response filter and runs it over the same
 * exchange again and again.
 */
#include "bench/bench.h"

namespace {

std::string Scenario(int64_t users) {
    std::string scenario = R"({"start": "2024-01-15 12:00:00", "users": {"dad": {"sid": "S-1-5-21-1-2-3-1000"})";
    for (int64_t user = 0; user < users; ++user) {
        const std::string number = std::to_string(user);
        // Each child follows a comma because "dad" is always written first, so the JSON is valid
        // for any number of children.
        scenario += R"(, "child)" + number + R"(": {"sid": "S-1-5-21-1-2-4-)" + number +
                    R"(", "internet": {"allowed": "08:00-20:00", "dayLimit": 3600}})";
    }
    return scenario + "}}";
}

/// An iteration is one piece of a response, with its share of the filter's making.
void CheckPieces(benchmark::State& state, std::string_view user) {
    constexpr size_t Pieces = 1000;
    bench::RunningProduct running(Scenario(state.range(0)));
    host::Exchange exchange = running.pipeline.Send(running.User(user), host::Request::Get("http://videos.example/"),
                                                    host::Response::Of("video/mp4", {Pieces, "piece"}));
    const auto factory = running.pipeline.Registered()->responses.at(0).factory;

    const bench::AllocationCounter allocations(state);
    while (state.KeepRunningBatch(Pieces)) host::RunFilter(*factory, exchange);
    // A blocked response would not show what it costs to let the pieces through.
    if (exchange.outcome != host::Exchange::Outcome::Delivered) state.SkipWithError("the response was blocked");
}

void InternetPiece(benchmark::State& state) {
    CheckPieces(state, "child0");
}

void InternetPieceUncontrolled(benchmark::State& state) {
    CheckPieces(state, "dad");
}

BENCHMARK(InternetPiece)->Arg(1)->Arg(100);
BENCHMARK(InternetPieceUncontrolled)->Arg(1);

// The cost is for one piece, so work for every user at each piece would push this far beyond 1.5.
const bench::Ratio users{"internet time: a piece of a body, 100 users against 1", "InternetPiece/100",
                         "InternetPiece/1", bench::AtMost{1.5}};

}  // namespace
