#include <future>

#include "tests/facade_desktop/web_site_control_facade/facade_test.h"

namespace tests {
namespace {

using namespace std::chrono_literals;
using WebSiteFacadeThreads = WebSiteFacade;

TEST_F(WebSiteFacadeThreads, NoLockIsHeldWhileMasksAreMatched) {
    std::future<void> other;
    std::atomic<bool> isFirstMatch = true;
    web.masks.parser.onMatch = [&] {
        if (!isFirstMatch.exchange(false)) return;
        other = std::async(std::launch::async, [&] {
            EXPECT_TRUE(Denies(Page("http://bad.test/")));
            EXPECT_EQ(Apply(), qor::result::Ok);
        });
        EXPECT_EQ(other.wait_for(30s), std::future_status::ready);
    };
    EXPECT_TRUE(Denies(Page("http://bad.test/")));
    other.get();
}

TEST_F(WebSiteFacadeThreads, VerdictsHoldAgainstSettingsChangesAndLateAnswers) {
    host.tracer.SetLevel({});
    web.sites.Set("known.test", {.cloud = {{22}}});
    web.sites.Set("late.test", {.cloud = {{22}}, .cloudDelayMs = 1});
    settings.users[0].settings.maxVerdictCacheSize = 1;

    const auto browse = [&] {
        for (int round = 0; round < 100; ++round) {
            const auto late = Open(Page("http://late.test/"));
            EXPECT_TRUE(Denies(Page("http://bad.test/")));
            EXPECT_TRUE(Denies(Page("http://known.test/")));
            EXPECT_FALSE(Denies(Page("http://good.test/")));
            EXPECT_EQ(late->EndOfData(), qor::result::Ok);
        }
    };
    std::vector<std::future<void>> browsers;
    for (int count = 0; count < 4; ++count) browsers.push_back(std::async(std::launch::async, browse));
    for (auto& browsing : browsers) {
        while (browsing.wait_for(100us) != std::future_status::ready) {
            settings.checkSessionEnabled = !settings.checkSessionEnabled;
            settings.categorizerModeFlag0 = !settings.categorizerModeFlag0;
            EXPECT_EQ(Apply(), qor::result::Ok);
            host.clock.Advance(1ms);
        }
        browsing.get();
    }
}

}  // namespace
}  // namespace tests
