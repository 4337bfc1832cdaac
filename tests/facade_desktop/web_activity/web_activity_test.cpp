#include "facade_desktop/parental_control_task/web_site_control/web_activity_event_sinks.h"
#include "host/web_sites/browser_tabs.h"
#include "host/web_sites/verdict_services.h"
#include "tests/support/keeping_every_receiver.h"
#include "tests/support/scenario_test.h"

namespace tests {
namespace {

using namespace testing;
using namespace wd::parental_control::web_activity;
using Receiver = host::BrowserTabs::Receiver;
using browser_integration::web_session_monitor::IWebSessionMonitor;
using qor::result::AccessDenied;
using qor::result::Ok;

class WebActivityTest : public ScenarioTest {
protected:
    WebActivityTest() {
        Configure(R"({"users": {"mia": {"sid": "S-1-5-21-1-2-3-1001"}, "ben": {"sid": "S-1-5-21-1-2-3-1002"}},
                      "sites": {"a.test": {"categories": [11, 2, 9, 7, 5]}}})");
    }

    void Watch(const WebActivitySettings& settings) {
        activity = CreateWebActivity(locator, CreateEventSinks(locator), settings);
    }

    WebActivityUserSettings Denying28(std::string_view user) { return {User(user).id, {}, {28}, {}}; }

    Lines Activate(host::Tab& tab) {
        tabs.Notify(User("mia"), &Receiver::OnSessionActivated, tab);
        return Play("[]");
    }

    host::BrowserTabs& tabs = host.Get<host::BrowserTabs>();
    host::Categorizer& categorizer = host.Get<host::Categorizer>();
    host::Tab tab{1, u"http://a.test/", u"A"};
    qor::objptr_t<IWebActivity> activity;
};

TEST_F(WebActivityTest, SplitsAPagesCategoriesByTheUsersRules) {
    const struct {
        bool whiteListed;
        CategoryIds denied, strict;
        std::string reported, ignored;
    } cases[] = {{false, {}, {}, "allowed 5, 22, 27, 28", ""},
                 {false, {}, {22}, "allowed 5, 27, 28; strictly denied 22", ""},
                 {false,
                  {28, 22, 40},
                  {28, 27},
                  "allowed 5; denied 22, 28; strictly denied 27, 28",
                  "allowed 5; denied 22; strictly denied 27, 28"},
                 {true, {28, 22, 40}, {28, 27}, "allowed 5; denied 22; strictly denied 27; white-listed", ""}};

    for (const auto& [whiteListed, denied, strict, reported, ignored] : cases) {
        Watch({{{User("mia").id, {{true, whiteListed ? u"a.test" : u"b.test"}}, denied, strict}}});
        std::vector<Matcher<std::string>> expected;
        if (!ignored.empty()) expected.push_back(EndsWith("restriction ignored: http://a.test/ \"A\"; " + ignored));
        expected.push_back(EndsWith("mia activity in tab 1: http://a.test/ \"A\"; " + reported));
        EXPECT_THAT(Activate(tab), ElementsAreArray(expected));
    }
}

TEST_F(WebActivityTest, ReportsADomainOnceUntilItIsCleared) {
    Watch({{Denying28("mia")}});
    const auto isIgnored = Contains(HasSubstr("restriction ignored"));

    tab.pageData.FailWith(AccessDenied);
    EXPECT_THAT(Activate(tab), IsEmpty());
    tab.pageData.FailWith(Ok);
    EXPECT_THAT(Activate(tab), isIgnored);

    host::Tab other(2, u"http://a.test/other");
    EXPECT_THAT(Activate(other), AllOf(SizeIs(1), Not(isIgnored)));
    EXPECT_EQ(activity->ClearIgnoredRestrictions(User("ben").id), qor::ResultCode(0x8000004b));
    EXPECT_EQ(activity->ClearIgnoredRestrictions(User("mia").id), Ok);
    EXPECT_THAT(Activate(other), isIgnored);
}

TEST_F(WebActivityTest, ASessionKeepsItsCategoriesUntilItIsClosed) {
    Watch({{{User("mia").id}}});
    Activate(tab);
    host::Tab movedOn(1, u"http://b.test/");
    EXPECT_THAT(Activate(movedOn), ElementsAre(EndsWith("http://b.test/; allowed 5, 22, 27, 28")));
    EXPECT_EQ(categorizer.categorizations, 1u);

    tabs.Notify(User("mia"), &Receiver::OnSessionDeactivated, tab);
    tabs.Notify(User("mia"), &Receiver::OnSessionClosed, tab);
    EXPECT_THAT(Activate(movedOn), ElementsAre(EndsWith("activity in tab 1 ends"), EndsWith("http://b.test/")));
}

TEST_F(WebActivityTest, FollowsTheSettings) {
    Watch({{Denying28("mia"), Denying28("ben")}, false, false});
    EXPECT_EQ(tabs.SubscriptionCount(), 2u);

    // The categoriser of the first settings stays for as long as there are users.
    ASSERT_EQ(activity->SetSettings({{Denying28("mia")}}), Ok);
    EXPECT_EQ(tabs.SubscriptionCount(), 1u);
    EXPECT_THAT(Activate(tab), ElementsAre(EndsWith("\"A\"")));

    ASSERT_EQ(activity->SetSettings({}), Ok);
    EXPECT_EQ(tabs.SubscriptionCount(), 0u);
    ASSERT_EQ(activity->SetSettings({{{User("mia").id}}}), Ok);
    EXPECT_EQ(uint32_t(categorizer.mode.load()), 5u);
    ASSERT_EQ(activity->SetSettings({{Denying28("mia")}}), Ok);
    EXPECT_THAT(Activate(tab), Contains(EndsWith("denied 28")));

    activity.reset();
    EXPECT_EQ(tabs.SubscriptionCount(), 0u);
}

/// A host that keeps each receiver, whether it refuses its subscription or answers it oddly: the receiver reports
/// nothing once its subscription is refused, its user is no longer followed, or the web activity is gone.
TEST_F(WebActivityTest, AReceiverThatTheHostKeepsReportsNothingOnceLeft) {
    const std::function<void()> leave[] = {[&] { ASSERT_EQ(activity->SetSettings({{Denying28("ben")}}), Ok); },
                                           [&] { activity.reset(); }};
    for (const auto& left : leave) {
        KeepingEveryReceiver<IWebSessionMonitor, Receiver> kept(tabs, qor::result::False);
        host.locator.Provide<IWebSessionMonitor>(kept);
        Watch({{Denying28("mia")}});
        EXPECT_THAT(Activate(tab), Contains(HasSubstr("mia activity in tab 1")));
        left();
        EXPECT_THAT(Activate(tab), IsEmpty());
        activity.reset();  // before the monitor goes
        host.locator.Provide<IWebSessionMonitor>(tabs);
        tabs.ReleaseModuleObjects();
    }

    KeepingEveryReceiver<IWebSessionMonitor, Receiver> refusing(tabs, AccessDenied);
    host.locator.Provide<IWebSessionMonitor>(refusing);
    EXPECT_EQ(ResultOf([&] { Watch({{Denying28("mia")}}); }), AccessDenied);
    EXPECT_THAT(Activate(tab), IsEmpty());
    host.locator.Provide<IWebSessionMonitor>(tabs);
}

TEST_F(WebActivityTest, ARefusedEventIsOnlyTraced) {
    Watch({{Denying28("mia")}});
    tabs.FailWith(AccessDenied);
    EXPECT_THAT(Activate(tab), ElementsAre(HasSubstr("activity in tab 1")));
    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Warning),
                ElementsAre("IWebActivityEventSink::Publish failed with code: 80000045"));
    tabs.FailWith(Ok);
}

}  // namespace
}  // namespace tests
