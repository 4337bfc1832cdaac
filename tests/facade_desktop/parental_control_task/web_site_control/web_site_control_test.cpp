#include "facade_desktop/parental_control_task/web_site_control/content_blocker_factory.h"
#include "facade_desktop/parental_control_task/web_site_control/settings_converter.h"
#include "facade_desktop/parental_control_task/web_site_control/web_site_control_event_sink.h"
#include "host/web_sites/browser_tabs.h"
#include "host/web_sites/cloud.h"
#include "host/web_sites/content_blocker.h"
#include "host/web_sites/filters.h"
#include "host/web_sites/pages.h"
#include "host/web_sites/verdict_services.h"
#include "tests/support/scenario_test.h"

namespace tests {
namespace {

using namespace testing;
using namespace wd::web_site_control;
using namespace wd::parental_control::web_site_control;
using host::Request;
using qor::result::AccessDenied;
using qor::result::Ok;

constexpr const char* Family = R"({
    "settings": {"temporaryWhiteList": true},
    "users": {
        "mia": {"sid": "S-1-5-21-1-2-3-1001",
                "webSites": {"blackList": ["bad.test", "worse.test"], "whiteList": ["good.test"],
                             "deniedCategories": [22, 28], "prohibitedCategories": [22]}},
        "ben": {"sid": "S-1-5-21-1-2-3-1002", "webSites": {"blackList": ["bad.test"]}},
        "dad": {"sid": "S-1-5-21-1-2-3-1003"}},
    "pageWords": {"jackpot": [28]}})";

class WebSiteControlTest : public ScenarioTest {
protected:
    WebSiteControlTest() {
        host.Get<host::WebSiteFilters>().onDecision = [this](const FacadeVerdict& obeyed, size_t chunks) {
            verdict = obeyed;
            chunksRead = chunks;
        };
    }

    /// "delivered", "block page (black list)" and so on.
    std::string Open(std::string_view user, const std::string& url, const char* referer = nullptr,
                     const host::Response& response = host::Response::Page()) {
        Request request = Request::Get(url);
        if (referer) request.SetField("Referer", referer);
        return DescribeOutcome(pipeline.Send(User(user), request, response), request, response);
    }

    std::string PageFor(const std::string& url) {
        return pipeline.Send(User("mia"), Request::Get(url)).response.Body();
    }
    qor::ResultCode Change(std::string_view patch) { return product.Change(Parse(patch)); }

    void Grant(const char16_t* url) {
        access.Grant(User("mia"), url);
        EXPECT_EQ(Open("mia", "http://worse.test/"), Blocked);
    }

    /// Those of web-site control: requests, then responses.
    std::vector<uint64_t> Cookies() const {
        std::vector<uint64_t> cookies;
        const auto registered = pipeline.Registered();
        const auto collect = [&](const auto& side) {
            for (const auto& entry : side) {
                if (entry.info.mode != wd::pipeline::FilterMode::Content) cookies.push_back(entry.cookie);
            }
        };
        collect(registered->requests);
        collect(registered->responses);
        return cookies;
    }

    static constexpr const char* Blocked = "block page (black list)";
    static constexpr const char* Refused = "refused by the host (a filter failed)";

    host::VerdictServices& services = host.Get<host::VerdictServices>();
    host::SiteAccess& access = host.Get<host::SiteAccess>();
    host::CustomUrls& customUrls = host.Get<host::CustomUrls>();
    host::WebSitePages& pages = host.Get<host::WebSitePages>();
    FacadeVerdict verdict;
    size_t chunksRead = 0;
};

// Verdicts

TEST_F(WebSiteControlTest, TheListsDecideBeforeAnyData) {
    Start(Family);
    EXPECT_EQ(Open("mia", "http://bad.test/"), Blocked);
    EXPECT_EQ(verdict, (FacadeVerdict{RecommendedAction::Deny, VerdictReason::BlackList, {}, true, true}));
    EXPECT_EQ(chunksRead, 0u);

    EXPECT_EQ(Open("mia", "http://bad.test/", "http://good.test/"), "delivered");
    EXPECT_EQ(Open("mia", "http://bad.test/", "http://[x"), Blocked);
    EXPECT_EQ(Open("dad", "http://bad.test/"), "delivered");
}

TEST_F(WebSiteControlTest, TheCloudsDenialIsCachedUntilTheSettingsChange) {
    Start(Family);
    Play(R"({"sites": {"new.test": {"cloud": [9, 2, 11, 5]}}})");
    EXPECT_EQ(Open("mia", "http://new.test/"), "block page (categories 22, 28)");
    EXPECT_EQ(verdict.categories, (CategoryVerdicts{{CategoryReason::Cloud, 22}, {CategoryReason::Cloud, 28}}));

    Play(R"({"sites": {"new.test": {}}})");
    EXPECT_EQ(Open("mia", "http://new.test/"), "block page (categories 22, 28)");
    ASSERT_EQ(product.SetSettings(product.Settings()), Ok);
    EXPECT_EQ(Open("mia", "http://new.test/"), "delivered");
}

TEST_F(WebSiteControlTest, TheListsTheCategoriserAndTheCloudKnowASiteByTheHostThatServesIt) {
    Start(Family);
    Play(R"({"sites": {"games.test": {"categories": [28]}, "cloudgames.test": {"cloud": [22]},
                       "Spelt.Test.": {"categories": [28]}}})");
    const std::pair<const char*, const char*> cases[] = {{"http://games.test./d", "block page (categories 28)"},
                                                         {"http://GAMES.%74est/d", "block page (categories 28)"},
                                                         {"http://cloudgames.test./b", "block page (categories 22)"},
                                                         {"http://bad.test./", Blocked},
                                                         {"http://spelt.test/", "block page (categories 28)"},
                                                         {"http://games.test.example/d", "delivered"}};
    for (const auto& [url, outcome] : cases) EXPECT_EQ(Open("mia", url), outcome) << url;
}

TEST_F(WebSiteControlTest, AVerdictThatNeverBecomesFinalIsObeyedAtTheEnd) {
    Start(Family);
    const auto page = host::Response::Of("text/html", {"<html>", "the jackpot", "</html>"});
    EXPECT_EQ(Open("mia", "http://new.test/", nullptr, page), "block page (categories 28)");
    EXPECT_EQ(Open("mia", "http://other.test/"), "delivered");
    EXPECT_FALSE(verdict.isFinal);
}

// Block pages

TEST_F(WebSiteControlTest, ABlockPageReportsItselfOnceAndForOneMinute) {
    Start(Family);
    const std::string page = PageFor("http://bad.test/a");
    EXPECT_THAT(page, EndsWith("</noscript>\n</body></html><!-- TW-WD-ResponseTemplate ParentalControlUserList -->"));
    EXPECT_THAT(host.transcript.TakeTexts(), IsEmpty());

    const std::string image = host::ImageOnPage(page).value();
    for (int fetch = 0; fetch < 2; ++fetch) {
        const host::Response gif = pipeline.Send(User("mia"), Request::Get(image)).response;
        EXPECT_THAT(gif.Body(), AllOf(SizeIs(43), StartsWith("GIF89a")));
        EXPECT_THAT(gif.FindField("Content-Type"), Pointee(Eq("image/gif")));
    }
    EXPECT_EQ(host.transcript.TakeTexts(), Lines{"00:00:00 mia denied site reported: http://bad.test/a (black list)"});

    host.clock.Advance(std::chrono::milliseconds(59'999));
    EXPECT_TRUE(customUrls.Find(image));
    host.clock.Advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(customUrls.Find(image));

    PageFor("http://bad.test/b");
    EXPECT_EQ(customUrls.Count(), 1u);
    product.Stop();
    EXPECT_EQ(customUrls.Count(), 0u);
    EXPECT_THAT(host.clock.timer.Scheduled(), IsEmpty());
}

TEST_F(WebSiteControlTest, ABlockPageKeepsItsMinuteWhenTheFiltersAreRegisteredAgain) {
    Start(Family);
    const std::string image = host::ImageOnPage(PageFor("http://bad.test/a")).value();
    const auto cookies = Cookies();

    // Safe search for another user changes whose connections are decoded, and so the registration.
    ASSERT_EQ(Change(R"({"users": {"dad": {"safeSearch": true}}})"), Ok);
    ASSERT_NE(Cookies(), cookies);
    const auto settings = product.Settings();
    ASSERT_EQ(product.SetSettings({}), Ok);
    ASSERT_EQ(product.SetSettings(settings), Ok);

    host.clock.Advance(std::chrono::milliseconds(59'999));
    const host::Response gif = pipeline.Send(User("mia"), Request::Get(image)).response;
    EXPECT_THAT(gif.Body(), AllOf(SizeIs(43), StartsWith("GIF89a")));
    EXPECT_EQ(host.transcript.TakeTexts(), Lines{"00:00:59 mia denied site reported: http://bad.test/a (black list)"});
    host.clock.Advance(std::chrono::milliseconds(1));
    EXPECT_EQ(customUrls.Count(), 0u);
}

TEST_F(WebSiteControlTest, AUrlThatIsNotUtf8IsJudgedAndReported) {
    Start(Family);
    const std::string image = host::ImageOnPage(PageFor("http://bad.test/\xff")).value();
    pipeline.Send(User("mia"), Request::Get(image));
    EXPECT_EQ(Open("mia", "http://good.test/\xff"), "delivered");
    EXPECT_THAT(host.transcript.TakeTexts(),
                ElementsAre(EndsWith("mia denied site reported: http://bad.test/\xc3\xbf (black list)"),
                            EndsWith("mia allowed site reported: http://good.test/\xc3\xbf")));
}

TEST_F(WebSiteControlTest, WithoutTheProductsProviderTheGeneratorsWriteUnsignedPages) {
    host.locator.Withhold({IResponseProvider::iid});
    Start(Family);
    EXPECT_EQ(Open("mia", "http://bad.test/"), Blocked);
    EXPECT_THAT(PageFor("http://bad.test/"), EndsWith("</noscript>\n</body></html>"));

    pages.generators.generator.FailWith(AccessDenied);
    EXPECT_EQ(Open("mia", "http://bad.test/"), "connection closed");
    EXPECT_EQ(customUrls.Count(), 2u);
}

TEST_F(WebSiteControlTest, APageWhoseExpiryCannotBeScheduledKeepsNoCustomUrl) {
    Start(Family);
    host.clock.timer.FailWith(AccessDenied);
    EXPECT_EQ(Open("mia", "http://bad.test/"), "connection closed");
    EXPECT_EQ(customUrls.Count(), 0u);
    host.clock.timer.FailWith(Ok);
}

// A response that cannot be judged is refused, but not that of a user whom nothing judges; a cloud that cannot be asked
// ahead of the response leaves the response to be judged as ever.
TEST_F(WebSiteControlTest, APageThatCannotBeJudgedIsRefused) {
    Start(Family);
    services.masks.parser.FailWith(AccessDenied);
    EXPECT_EQ(Open("mia", "http://bad.test/"), Refused);
    EXPECT_EQ(Open("mia", "http://news.test/"), Refused);
    EXPECT_EQ(Open("dad", "http://bad.test/"), "delivered");
    services.masks.parser.FailWith(Ok);

    host::Cloud& cloud = host.Get<host::Cloud>();
    cloud.prefetches.FailWith(AccessDenied);
    EXPECT_EQ(Open("mia", "http://bad.test/"), Blocked);
    EXPECT_EQ(Open("mia", "http://news.test/"), "delivered");
    EXPECT_EQ(Open("dad", "http://bad.test/"), "delivered");
    cloud.prefetches.FailWith(Ok);
}

// Grants

TEST_F(WebSiteControlTest, AGrantedSiteOpensForThatUserUntilLogoff) {
    Start(Family);
    Play(R"([{"logOn": "mia"}, {"logOn": "ben"}])");
    std::vector<WebSiteAccessRequest> requests;
    access.onRequest = [&](const WebSiteAccessRequest& request) { requests.push_back(request); };

    Grant(u"http://bad.test/any/page");
    EXPECT_THAT(requests, ElementsAre(FieldsAre(User("mia").principalId, u"http://worse.test/", host.clock.Now(),
                                                DenialReason::StrictCategories, false, u"")));
    EXPECT_EQ(Open("mia", "http://www.bad.test/other"), "delivered");
    EXPECT_EQ(Open("mia", "http://worse.test/"), Blocked);
    EXPECT_EQ(Open("ben", "http://bad.test/"), Blocked);

    Play(R"([{"logOff": "ben"}, {"change": {}}, {"product": "stop"}, {"product": "start"}])");
    EXPECT_EQ(Open("mia", "http://bad.test/"), "delivered");
    Play(R"({"logOff": "mia"})");
    EXPECT_EQ(Open("mia", "http://bad.test/"), Blocked);
}

TEST_F(WebSiteControlTest, SwitchingTemporaryWhiteListsOffClosesGrantedSitesAndDropsNewGrants) {
    Start(Family);
    Grant(u"http://bad.test/");
    ASSERT_EQ(Change(R"({"settings": {"temporaryWhiteList": false}})"), Ok);
    EXPECT_EQ(Open("mia", "http://bad.test/"), Blocked);

    Grant(u"http://worse.test/");
    ASSERT_EQ(Change(R"({"settings": {"temporaryWhiteList": true}})"), Ok);
    EXPECT_EQ(Open("mia", "http://worse.test/"), Blocked);
}

TEST_F(WebSiteControlTest, AGrantThatTheFacadeRefusesLeavesNothingBehind) {
    Start(Family);
    Grant(u"http://no mask/");
    EXPECT_THAT(Errors(), Not(IsEmpty()));
    EXPECT_EQ(Change("{}"), Ok);

    services.masks.factory.FailWith(AccessDenied);
    Grant(u"http://bad.test/");
    services.masks.factory.FailWith(Ok);
    EXPECT_EQ(Open("mia", "http://bad.test/"), Blocked);
    Grant(u"http://bad.test/");
    EXPECT_EQ(Open("mia", "http://bad.test/"), "delivered");
}

TEST_F(WebSiteControlTest, AGrantThatComesAfterTheTaskIsGoneIsDropped) {
    Start(Family);
    access.onRequest = [&](const WebSiteAccessRequest&) { product.Crash(); };
    Grant(u"http://bad.test/");
    EXPECT_THAT(host.transcript.TakeTexts(), Contains(HasSubstr("is granted")));
}

TEST_F(WebSiteControlTest, AGrantDoesNotBringBackTheSettingsFromBeforeAHalfFailedChange) {
    Start(Family);
    host.Get<host::BrowserTabs>().FailWith(AccessDenied);
    EXPECT_EQ(Change(R"({"users": {"ben": {"webSites": {"blackList": ["new.test"], "webActivity": true}}}})"),
              AccessDenied);
    Grant(u"http://bad.test/");
    EXPECT_EQ(Open("ben", "http://new.test/"), Blocked);
}

// Registration

TEST_F(WebSiteControlTest, FiltersAreRegisteredWhileItRunsWithUsers) {
    using wd::pipeline::FilterMode;
    Start(Family);
    EXPECT_THAT(pipeline.Registered()->requests.front().info,
                FieldsAre(0x01a39843u, FilterMode::WebSiteRequest, 20u, IsEmpty()));
    EXPECT_THAT(pipeline.Registered()->responses.front().info,
                FieldsAre(0x8fd6837cu, FilterMode::WebSiteResponse, 20u, ElementsAre(0xe204a9d1u)));

    const auto cookies = Cookies();
    ASSERT_EQ(Change(R"({"users": {"ben": {"webSites": {"blackList": ["new.test"]}}}})"), Ok);
    EXPECT_EQ(Cookies(), cookies);
    EXPECT_EQ(Open("ben", "http://new.test/"), Blocked);

    const auto settings = product.Settings();
    ASSERT_EQ(product.SetSettings({}), Ok);
    EXPECT_THAT(Cookies(), IsEmpty());
    ASSERT_EQ(product.SetSettings(settings), Ok);
    EXPECT_THAT(Cookies(), SizeIs(2));

    product.Stop();
    ASSERT_EQ(product.SetSettings(settings), Ok);
    EXPECT_THAT(Cookies(), IsEmpty());
}

TEST_F(WebSiteControlTest, AUserAddedLaterHasHttpsDecoded) {
    Start(Family);
    Grant(u"http://bad.test/");
    EXPECT_EQ(Open("dad", "https://bad.test/"), "delivered unseen (encrypted)");

    ASSERT_EQ(Change(R"({"users": {"dad": {"webSites": {"blackList": ["bad.test"]}}}})"), Ok);
    EXPECT_EQ(Open("dad", "https://bad.test/"), Blocked);
    EXPECT_EQ(Open("mia", "https://bad.test/"), "delivered");
    EXPECT_THAT(Cookies(), SizeIs(2));
}

TEST_F(WebSiteControlTest, BothFiltersAreRegisteredOrNeither) {
    Configure(Family);
    pipeline.responseRegistration.FailWith(AccessDenied);
    EXPECT_EQ(product.Start(), AccessDenied);
    EXPECT_THAT(Cookies(), IsEmpty());
    product.Stop();

    pipeline.responseRegistration.FailWith(Ok);
    ASSERT_EQ(product.Start(), Ok);
    const auto cookies = Cookies();
    pipeline.responseRegistration.FailWith(AccessDenied);
    EXPECT_EQ(Change(R"({"users": {"dad": {"webSites": {"blackList": ["bad.test"]}}}})"), AccessDenied);
    EXPECT_EQ(Cookies(), cookies);

    pipeline.responseRegistration.FailWith(Ok);
    EXPECT_EQ(Change("{}"), Ok);
    EXPECT_EQ(Open("dad", "https://bad.test/"), Blocked);
}

// The pieces

TEST_F(WebSiteControlTest, SettingsKeepOnlyWhatIsSwitchedOn) {
    Configure(Family);
    const wd::parental_control::TaskUserSettings on{
        .webSiteControlEnabled = true,
        .allowWhiteListOnly = true,
        .urlRules = {{true, true, u"b", true}, {false, true, u"off"}, {true, false, u"w"}, {true, true, u"a"}},
        .denyCategories = {28, 22},
        .strictProhibitedCategories = {22},
        .webActivityEnabled = true};
    auto disabled = on, unwatched = on;
    disabled.isEnabled = false;
    unwatched.webActivityEnabled = false;

    const auto converted = ConvertSettings({.isTemporaryWhiteListEnabled = true,
                                            .useVerdictCache = false,
                                            .users = {{User("dad").principalId, disabled},
                                                      {User("dad").principalId, {}},
                                                      {User("mia").principalId, on},
                                                      {User("ben").principalId, unwatched}}});
    const WebSiteControlSettings rules{true, {{false, u"w"}}, {{true, u"b"}, {false, u"a"}}, {28, 22}, false, 100};
    EXPECT_EQ(converted, (WebSiteControlFacadeSettings{
                             {{User("mia").id, true, rules, {22}, true}, {User("ben").id, true, rules, {22}, false}},
                             true,
                             true,
                             true,
                             true}));
    EXPECT_EQ(ConvertToWebActivitySettings(converted),
              (wd::parental_control::web_activity::WebActivitySettings{
                  {{User("mia").id, {{false, u"w"}}, {28, 22}, {22}}}, true, true}));
}

TEST_F(WebSiteControlTest, TheProductHearsOfAllowedVerdictsAndOfSeenBlockPages) {
    Configure(Family);
    const auto sink = qor::CreateSimpleObject<WebSiteControlEventSink>(locator, "http://start.test/");
    const CategoryVerdicts categories{{CategoryReason::Cloud, 5}, {CategoryReason::Cloud, 3}, {{}, 5}};

    for (const auto action : {RecommendedAction::Deny, RecommendedAction::Allow}) {
        const VerdictEvent event{"http://a.test/", User("mia").id, action, {}, categories};
        EXPECT_EQ(sink->OnVerdict(&event), Ok);
    }
    EXPECT_THAT(Play("[]"), ElementsAre(EndsWith("mia allowed site reported: http://a.test/ (categories 3, 5)")));

    const struct {
        const char* url;
        VerdictReason reason;
        bool isStrict;
        const char* reported;
    } cases[] = {{"http://a.test/", VerdictReason::WhiteList, false, "(not on the white list)"},
                 {"http://a.test/", VerdictReason::ExclusiveWhiteList, false, "(not on the white list)"},
                 {"http://start.test", VerdictReason::BlackList, true, "(black list)"},
                 {"http://a.test/", VerdictReason::Categories, false, "(categories 3, 5)"},
                 {"http://a.test/", VerdictReason::Categories, true, "(strictly prohibited categories 3, 5)"},
                 {"HTTP://Start.test/news", VerdictReason::BlackList, false, nullptr},
                 {"http://a.test/", VerdictReason::NoReason, false, nullptr}};
    for (const auto& [url, reason, isStrict, reported] : cases) {
        const auto answer = sink->OnTopPageDetected({url, reason, categories, isStrict, 0, User("mia").principalId});
        EXPECT_EQ(qor::Failed(answer), reason == VerdictReason::NoReason);
        EXPECT_EQ(Play("[]"), reported
                                  ? Lines{std::string("00:00:00 mia denied site reported: ") + url + " " + reported}
                                  : Lines{});
    }
}

TEST_F(WebSiteControlTest, OnlyEnabledUsersGetTheHostsBlockers) {
    struct Callback : qor::ResidentObject<wd::content_blocker::IBlockStatusCallback> {
        qor::ResultCode OnBlockResult(uint32_t result) override {
            results.push_back(result);
            return Ok;
        }
        std::vector<uint32_t> results;
    } callback;

    Configure(Family);
    const uint32_t processId = pipeline.Send(User("mia"), Request::Get("http://a.test/")).processId;
    const auto factory = qor::CreateSimpleObject<ContentBlockerFactory>(locator);
    const auto blockBoth = [&] {
        for (const auto create : {&IContentBlockerFactory::CreateContentBlockerSession,
                                  &IContentBlockerFactory::CreateImageBlockerSession}) {
            qor::Fetch(*factory, create, "u", processId)->Block(&callback);
        }
        return std::exchange(callback.results, {});
    };

    factory->EnableForUsers({User("ben").principalId});
    EXPECT_THAT(blockBoth(), ElementsAre(1u, 1u));
    factory->EnableForUsers({User("ben").principalId, User("mia").principalId});
    EXPECT_THAT(blockBoth(), ElementsAre(0u, 0u));
    EXPECT_THAT(Play("[]"), ElementsAre(HasSubstr("mia page hidden"), HasSubstr("mia image hidden")));

    host.Get<host::ContentBlocker>().FailWith(AccessDenied);
    EXPECT_EQ(ResultOf([&] { factory->EnableForUsers({User("ben").principalId}); }), AccessDenied);
    EXPECT_THAT(blockBoth(), ElementsAre(0u, 0u));

    qor::objptr_t<wd::content_blocker::IContentBlockerSession> session;
    EXPECT_EQ(factory->CreateContentBlockerSession("u", processId + 1, session.put()), qor::result::NotFound);
}

}  // namespace
}  // namespace tests
