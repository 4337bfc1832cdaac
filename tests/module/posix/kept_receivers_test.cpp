#include "host/task/search_monitor.h"
#include "host/web_sites/browser_tabs.h"
#include "tests/module/posix/shipped_library.h"
#include "tests/support/keeping_every_receiver.h"

namespace wd {
namespace {

using browser_integration::web_session_monitor::IWebSessionMonitor;
using browser_integration::web_session_monitor::IWebSessionMonitorEvents2;
using plugins::search_activity_monitor::ISearchActivityEvents;
using plugins::search_activity_monitor::ISearchActivityMonitor;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using tests::Lines;

using KeptSearches = tests::KeepingEveryReceiver<ISearchActivityMonitor, ISearchActivityEvents>;
using KeptTabs = tests::KeepingEveryReceiver<IWebSessionMonitor, IWebSessionMonitorEvents2>;

/// Mia's searches and tabs are followed, and the games are denied to her.
constexpr const char* Followed = R"({"start": "2024-03-04 15:00:00",
    "sites": {"games.example": {"categories": [28]}, "news.example": {"categories": [5]}},
    "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "searchActivity": true,
                      "webSites": {"deniedCategories": [28], "webActivity": true}}}})";

/// She searches, and opens the games (which are delivered once nothing controls her).
constexpr const char* SearchAndPlay = R"([{"user": "mia", "search": "http://s.test/?q=games"},
                                          {"user": "mia", "visit": "http://games.example/", "title": "Games"}])";

/// A host that keeps the receivers of search events and of web sessions, whether it refuses their subscription or
/// answers it oddly: once the product has stopped, or its task is gone, nothing reports for mia.
class KeptReceivers : public tests::ShippedLibrary {
protected:
    void SetUp() override {
        ShippedLibrary::SetUp();
        Configure(Followed);
        Play(R"({"logOn": "mia"})");
    }

    static bool Reports(const Lines& lines) {
        return std::ranges::any_of(lines, [](const std::string& line) {
            return line.find("search reported") != line.npos || line.find("activity in") != line.npos ||
                   line.find("restriction ignored") != line.npos;
        });
    }

    /// Both receivers are kept, and their subscriptions answered `False`, until the host's own are put back.
    void KeepBoth() {
        host.locator.Provide<ISearchActivityMonitor>(keptSearches);
        host.locator.Provide<IWebSessionMonitor>(keptTabs);
    }

    void PutBackTheHostsOwn() {
        host.locator.Provide<ISearchActivityMonitor>(searches);
        host.locator.Provide<IWebSessionMonitor>(tabs);
    }

    host::SearchMonitor& searches = host.Get<host::SearchMonitor>();
    host::BrowserTabs& tabs = host.Get<host::BrowserTabs>();
    KeptSearches keptSearches{searches, qor::result::False};
    KeptTabs keptTabs{tabs, qor::result::False};
};

TEST_F(KeptReceivers, ReportNothingOnceTheProductHasStopped) {
    for (const qor::ResultCode answer : {qor::result::False, qor::result::AccessDenied}) {
        for (const bool isSearch : {true, false}) {
            SCOPED_TRACE(testing::Message() << "answer " << answer << (isSearch ? ", searches" : ", tabs"));
            KeptSearches answeringSearches(searches, answer);
            KeptTabs answeringTabs(tabs, answer);
            if (isSearch) {
                host.locator.Provide<ISearchActivityMonitor>(answeringSearches);
            } else {
                host.locator.Provide<IWebSessionMonitor>(answeringTabs);
            }

            EXPECT_EQ(qor::Succeeded(product.Start()), qor::Succeeded(answer));
            const Lines started = Play(SearchAndPlay);
            if (qor::Succeeded(answer)) {
                // An odd answer leaves the subscription standing, and each search is reported once.
                const auto searched = std::ranges::count_if(
                    started, [](const std::string& line) { return line.find("search reported") != line.npos; });
                EXPECT_EQ(searched, 1) << testing::PrintToString(started);
            }
            product.Stop();
            const Lines stopped = Play(SearchAndPlay);
            EXPECT_THAT(stopped, Contains(HasSubstr("GET http://games.example/  ->  delivered")));
            EXPECT_FALSE(Reports(stopped)) << testing::PrintToString(stopped);

            PutBackTheHostsOwn();
            searches.ReleaseModuleObjects();
            tabs.ReleaseModuleObjects();
        }
    }
}

/// The parent stops following mia while the product runs.
TEST_F(KeptReceivers, ReportNothingOnceTheUserIsNoLongerFollowed) {
    KeepBoth();
    ASSERT_EQ(product.Start(), qor::result::Ok);
    constexpr const char* SearchAndRead = R"([{"user": "mia", "search": "http://s.test/?q=news"},
                                              {"user": "mia", "visit": "http://news.example/"}])";
    const Lines followed = Play(SearchAndRead);
    EXPECT_THAT(followed, Contains(HasSubstr("search reported")));
    EXPECT_THAT(followed, Contains(HasSubstr("activity in tab")));

    Play(R"({"change": {"users": {"mia": {"searchActivity": false, "webSites": {"webActivity": false}}}}})");
    const Lines left = Play(SearchAndRead);
    EXPECT_FALSE(Reports(left)) << testing::PrintToString(left);
    product.Stop();
    PutBackTheHostsOwn();
}

/// The task is released while it runs, with no `Stop`.
TEST_F(KeptReceivers, ReportNothingOnceTheTaskIsReleased) {
    KeepBoth();
    ASSERT_EQ(product.Start(), qor::result::Ok);
    EXPECT_THAT(Play(SearchAndPlay), Contains(HasSubstr("search reported")));

    product.ReleaseModuleObjects();
    const Lines released = Play(SearchAndPlay);
    EXPECT_FALSE(Reports(released)) << testing::PrintToString(released);
    EXPECT_THAT(released, Not(IsEmpty()));
    PutBackTheHostsOwn();
}

}  // namespace
}  // namespace wd
