/*
 * Times the pipeline and the social network control for one user, mia, whose contact lists are
 * generated to the length a benchmark asks for. Each benchmark builds its scenario and starts a
 * product before its timed loop, so neither is part of the result. The two ratios judge how the
 * time of a message grows with its recipients and with the lists.
 */
#include "bench/bench.h"
#include "host/social_networks/social_networks.h"

namespace {

using benchmark::State;

// The text stops inside mia's object, so the argument must be empty or begin with a comma. The
// three braces close mia, the users and the whole.
std::string Scenario(const std::string& socialNetworks) {
    return R"({"users": {"mia": {"sid": "S-1-5-21-1-2-3-1001")" + socialNetworks + "}}}";
}

/// Half of them on each list.
std::string WithContacts(int64_t count) {
    const auto list = [&](const std::string& prefix) {
        std::string ids;
        // A count of 10 gives foe0 to foe4 on one list and pal0 to pal4 on the other.
        for (int64_t i = 0; i < count / 2; ++i) ids += (i == 0 ? "\"" : ", \"") + prefix + std::to_string(i) + "\"";
        return "[" + ids + "]";
    };
    return R"(, "socialNetworks": {"blackList": )" + list("foe") + R"(, "whiteList": )" + list("pal") + "}";
}

/// An ordinary page, which the engine does not want: without the control (0), and with it (1).
void SocialDeclinedResponse(State& state) {
    bench::RunningProduct product(Scenario(state.range(0) ? WithContacts(10) : ""));
    const host::User& mia = product.User("mia");
    // Made after the product, so that starting it is not counted, and destroyed before it, so that
    // neither is its end.
    const bench::AllocationCounter allocations(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(product.pipeline.Send(mia, host::Request::Get("http://news.example/")));
}
BENCHMARK(SocialDeclinedResponse)->Arg(0)->Arg(1);

/// A post to three people who are on neither list, so that both are searched to their ends.
void SocialMessageCheck(State& state) {
    bench::RunningProduct product(Scenario(WithContacts(state.range(0))));
    auto& site = product.host.Get<host::SocialNetworks>();
    const host::User& mia = product.User("mia");
    const std::string post = "post|network=facebook|page=im|me=mia|to0=amy|to1=bob|to2=cat|body=See you at eight";
    const bench::AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(site.Post(mia, {post}));
}
BENCHMARK(SocialMessageCheck)->Arg(10)->Arg(10'000);

/// A post to that many people, each with an e-mail address.
void SocialManyRecipients(State& state) {
    bench::RunningProduct product(Scenario(WithContacts(10)));
    auto& site = product.host.Get<host::SocialNetworks>();
    const host::User& mia = product.User("mia");
    std::string post = "post|network=facebook|page=im|me=mia";
    for (int64_t i = 0; i < state.range(0); ++i) {
        const std::string to = "|to" + std::to_string(i);
        post += to + "=r" + std::to_string(i) + to + ".email=r" + std::to_string(i) + "@mail.example";
    }
    post += "|body=See you at eight";
    for (auto _ : state) benchmark::DoNotOptimize(site.Post(mia, {post}));
}
BENCHMARK(SocialManyRecipients)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Time in proportion to the recipients would give 4, and in proportion to their square 16, so a
// limit of 6 tells the two apart.
const bench::Ratio recipients{"social networks: a message to 4,000 recipients against 1,000",
                              "SocialManyRecipients/4000", "SocialManyRecipients/1000", bench::AtMost{6}};

const bench::Ratio contacts{"social networks: a message, 10,000 listed contacts against 10", "SocialMessageCheck/10000",
                            "SocialMessageCheck/10", bench::AtMost{1.5}};

}  // namespace
