#include <thread>

#include "host/web_sites/browser_tabs.h"
#include "host/web_sites/custom_urls.h"
#include "host/web_sites/site_access.h"
#include "tests/support/scenario_test.h"

namespace tests {
namespace {

using host::Request;

class WebSiteControlThreadsTest : public ScenarioTest {
protected:
    WebSiteControlThreadsTest() {
        Start(R"({"settings": {"temporaryWhiteList": true},
                  "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001",
                                    "webSites": {"blackList": ["bad.test"], "deniedCategories": [28],
                                                 "webActivity": true}},
                            "ben": {"sid": "S-1-5-21-1-2-3-1002"}},
                  "sites": {"games.test": {"categories": [28]}}})");
    }

    host::BrowserTabs& tabs = host.Get<host::BrowserTabs>();
};

TEST_F(WebSiteControlThreadsTest, GrantsAndPagesRaceWithSettingsTimersAndTheTasksEnd) {
    const host::User& mia = User("mia");
    sessions.LogOn(mia);  // keeps the browser running
    const uint32_t browser = pipeline.Send(mia, Request::Get("http://a.test/")).processId;
    auto& access = host.Get<host::SiteAccess>();
    host.transcript.Mute();

    const auto alone = product.Settings();
    product.Change(Parse(R"({"users": {"ben": {"webSites": {"whiteListOnly": true}}}})"));
    const auto together = product.Settings();

    std::vector<std::jthread> traffic;
    for (uint32_t number = 0; number < 4; ++number) {
        traffic.emplace_back([&, number](const std::stop_token& stop) {
            host::Tab tab(number, u"http://games.test/");
            while (!stop.stop_requested()) {
                access.Grant(mia, u"http://games.test/");
                const auto page = pipeline.Send(browser, Request::Get("http://bad.test/")).response.Body();
                if (const auto image = host::ImageOnPage(page)) pipeline.Send(browser, Request::Get(*image));
                tabs.Notify(mia, &host::BrowserTabs::Receiver::OnSessionActivated, tab);
                tabs.Notify(mia, &host::BrowserTabs::Receiver::OnSessionClosed, tab);
            }
        });
    }

    for (int round = 0; round < 20; ++round) {
        const uint32_t session = sessions.LogOn(mia);
        EXPECT_EQ(product.SetSettings(round % 2 ? alone : together), qor::result::Ok);
        host.clock.Advance(std::chrono::seconds(61));
        sessions.LogOff(session);
        if (round % 3 == 0) {
            product.Crash();
        } else {
            product.Stop();
        }
        EXPECT_EQ(product.Start(), qor::result::Ok);
    }
}

TEST_F(WebSiteControlThreadsTest, ADomainThatManyTabsShowAtOnceIsReportedOnce) {
    constexpr uint32_t Domains = 100;
    {
        std::vector<std::jthread> browsers;
        for (uint32_t thread = 0; thread < 4; ++thread) {
            browsers.emplace_back([&, thread] {
                for (uint32_t domain = 0; domain < Domains; ++domain) {
                    host::Tab tab(thread * Domains + domain,
                                  qor::text::NarrowToWide("http://" + std::to_string(domain) + ".games.test/"));
                    tabs.Notify(User("mia"), &host::BrowserTabs::Receiver::OnSessionActivated, tab);
                }
            });
        }
    }
    EXPECT_THAT(Play("[]"), testing::Contains(testing::HasSubstr("restriction ignored")).Times(Domains));
}

}  // namespace
}  // namespace tests
