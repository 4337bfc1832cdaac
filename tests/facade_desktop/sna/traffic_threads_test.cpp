#include <thread>

#include "host/social_networks/social_networks.h"
#include "tests/support/scenario_test.h"

namespace {

using SocialNetworkTraffic = tests::ScenarioTest;

TEST_F(SocialNetworkTraffic, StaysBlockedThroughEvictionsChangesAndSaves) {
    Start(R"({"settings": {"socialNetworkLimits": {"users": 3, "emails": 3, "reports": 3, "chains": 2}},
              "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "socialNetworks": {"blackList": "eve"}},
                        "ben": {"sid": "S-1-5-21-1-2-3-1002"}}})");
    host.transcript.Mute();
    auto& site = host.Get<host::SocialNetworks>();
    const host::User &mia = User("mia"), &ben = User("ben");
    for (const host::User* user : {&mia, &ben}) site.View(*user, {});

    std::vector<std::jthread> browsers;
    for (int thread = 0; thread < 4; ++thread) {
        browsers.emplace_back([&, thread] {
            for (int i = thread; i < 200; ++i) {
                const std::string n = std::to_string(i % 5);
                const std::string post = "post|network=facebook|page=im|chain=" + n + "|to0=eve|to1=u" + n +
                                         "|to1.url=" + std::to_string(i) + "|to1.email=" + n + "|body=";
                EXPECT_EQ(site.Post(mia, {post + n}), post);
                site.View(i % 2 ? mia : ben, {"view|network=facebook|page=im|chain=0|from.email=1|from.name=" + n});
            }
        });
    }
    for (int i = 0; i < 20; ++i) {
        const std::string block = i % 2 ? "null" : "true";
        EXPECT_EQ(product.Change(Parse(R"({"users": {"ben": {"socialNetworks": )" + block + "}}}")), qor::result::Ok);
        host.clock.Advance(std::chrono::minutes(1));
    }
    browsers.clear();
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

}  // namespace
