#include "bench/bench.h"

namespace {

using host::Exchange;

/// Every user has ten masks on each list and category 22 denied. The cloud knows cloud.test.
std::string Scenario(int64_t userCount) {
    std::string whiteList = R"("good.test")";
    std::string blackList = R"("bad.test")";
    for (int mask = 1; mask < 10; ++mask) {
        whiteList.insert(0, "\"good" + std::to_string(mask) + ".test\",");
        blackList.insert(0, "\"bad" + std::to_string(mask) + ".test\",");
    }
    std::string users;
    for (int64_t user = userCount; user > 0; --user) {
        users += "\"user" + std::to_string(user) + R"(": {"sid": "S-1-5-21-1-2-3-)" + std::to_string(1000 + user) +
                 R"(", "webSites": {"deniedCategories": 22, "whiteList": [)" + whiteList + R"(], "blackList": [)" +
                 blackList + (user > 1 ? "]}}," : "]}}");
    }
    return R"({"sites": {"cloud.test": {"cloud": 22}}, "users": {)" + users + "}}";
}

/// One request and its response through the pipeline, for one of `state.range(0)` controlled users.
void WebSiteResponse(benchmark::State& state, const char* url, bool isBlocked) {
    bench::RunningProduct running(Scenario(state.range(0)));
    const host::User& user = running.User("user1");
    const auto request = host::Request::Get(url);
    const auto send = [&] { return running.pipeline.Send(user, request).outcome != Exchange::Outcome::Delivered; };

    send();  // from here on, only the cache knows of cloud.test
    running.player.Play(host::Field::Parse(R"({"sites": {"cloud.test": {}}})"));
    if (send() != isBlocked) return state.SkipWithError("wrong verdict");

    const bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(send());
        running.host.clock.Advance(std::chrono::seconds(1));  // so that what block pages register expires
    }
}

BENCHMARK_CAPTURE(WebSiteResponse, allowed, "http://ordinary.test/index.html", false)->Arg(1)->Arg(100);
BENCHMARK_CAPTURE(WebSiteResponse, listDenied, "http://bad.test/index.html", true)->Arg(1)->Arg(100);
BENCHMARK_CAPTURE(WebSiteResponse, cached, "http://cloud.test/index.html", true)->Arg(1)->Arg(100);

bench::Ratio UserRatio(const std::string& kind) {
    const std::string name = "WebSiteResponse/" + kind;
    return {"a web response (" + kind + "), 100 controlled users against 1", name + "/100", name + "/1",
            bench::AtMost{1.3}};
}

const bench::Ratio ratios[] = {UserRatio("allowed"), UserRatio("listDenied"), UserRatio("cached")};

}  // namespace
