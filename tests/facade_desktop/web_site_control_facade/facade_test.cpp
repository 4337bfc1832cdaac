#include "tests/facade_desktop/web_site_control_facade/facade_test.h"

namespace tests {
namespace {

using namespace wd::web_site_control;
using enum RecommendedAction;
using Entry = wd::categorizer::CategorizationEntry;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

const FacadeVerdict WavedThrough{Allow, VerdictReason::NoReason, {}, true, false};

TEST_F(WebSiteFacade, WavesThroughWhatNobodyReads) {
    const struct {
        const char *type, *referer;
        bool isJudged;
    } cases[] = {
        {"text/html", "", true},
        {"", "", true},
        {"text/cs", "", true},
        {"TEXT/CSS", "", false},
        {"application/json; charset=utf-8", "", false},
        {"application/rss+xml", "", false},
        {"image/png", "http://a.test/site.CSS", false},
        {"image/png", "http://a.test/site.css?v=2", false},
        {"image/png", "http://a.test/?file=site.css", true},
        {"image/png", "http://a.css", true},
        {"text/html", "http://[x", true},
        {"text/html", "http://[x/site.css", true},
    };
    for (const auto& [type, referer, isJudged] : cases) {
        const FacadeVerdict blackListed{Deny, VerdictReason::BlackList, {}, true, true};
        EXPECT_EQ(VerdictOf(Open(Page("http://bad.test/", referer, type))), isJudged ? blackListed : WavedThrough)
            << type << " from " << referer;
    }
    EXPECT_TRUE(
        host.tracer.Mentions("session for url=http://bad.test/ skipped:; critical for processing=0; "
                             "user services found=1; enabled for current session=1"));
}

TEST_F(WebSiteFacade, JudgesAUrlThatIsNotUtf8) {
    EXPECT_TRUE(Denies(Page("http://bad.test/?q=\xff")));
}

TEST_F(WebSiteFacade, JudgesAndPrefetchesOnlyForBrowsersOfControlledUsers) {
    const uint32_t game = Launch("game");
    const struct {
        wd::UserId controlled;
        bool browsersOnly;
        uint32_t process;
        bool isJudged;
    } cases[] = {{mia.id, true, browser, true},
                 {mia.id, true, game, false},
                 {mia.id, false, game, true},
                 {u"S-1-5-21-1-2-3-1002", true, browser, false}};

    for (const auto& row : cases) {
        settings.users[0].userId = row.controlled;
        settings.checkSessionEnabled = row.browsersOnly;
        ASSERT_EQ(Apply(), qor::result::Ok);

        Request response = Page("http://bad.test/");
        response.processId = row.process;
        EXPECT_EQ(Denies(response), row.isJudged);

        const UrlVerdictRequest request{response.url, {}, {}, row.process};
        EXPECT_EQ(qor::Fetch(*qor::query_interface_cast<IWebSiteControlUrlAnalyzer>(facade),
                             &IWebSiteControlUrlAnalyzer::GetVerdict, mia.id, &request),
                  WavedThrough);
        EXPECT_EQ(web.cloud.prefetches.requests.exchange(0), row.isJudged ? 1u : 0u);
    }
}

TEST_F(WebSiteFacade, RefusedSettingsLeaveTheUsersAsTheyWere) {
    settings.users[0].settings = {};
    settings.users.push_back(settings.users[0]);
    EXPECT_EQ(Apply(), qor::result::AlreadyDone);
    EXPECT_TRUE(host.tracer.Mentions("WebSiteControl::SetSettingsImpl name duplicate: S-1-5-21-1-2-3-1001"));

    settings.users[1] = {
        u"S-1-5-21-1-2-3-1002", true, {.whiteList = Masks({u""}), .blackList = {}, .denyCategories = {}}, {}, false};
    EXPECT_EQ(Apply(), qor::result::InvalidArgument);
    EXPECT_TRUE(Denies(Page("http://bad.test/")));
}

TEST_F(WebSiteFacade, ASessionOutlivesItsUserAndTheFacade) {
    web.categorizer.pageWords = {{"poker", {22}}};
    const auto session = Open(Page("http://a.test/"));
    settings.users.clear();
    EXPECT_EQ(Apply(), qor::result::Ok);
    facade.reset();

    Feed(*session, "poker");
    EXPECT_TRUE(VerdictOf(session).IsDeny());
}

TEST_F(WebSiteFacade, TheFirstModeFlagSwitchesTheCategoriser) {
    web.sites.Set("a.test", {.categories = {{22, Entry::Database}}});
    EXPECT_TRUE(Denies(Page("http://a.test/")));
    EXPECT_EQ(web.categorizer.mode, CategorizerMode::Flag0);

    settings.categorizerModeFlag0 = false;
    Apply();
    web.categorizer.FailWith(qor::result::NotReady);
    const auto session = Open(Page("http://a.test/"));
    EXPECT_EQ(Feed(*session, "page"), qor::result::Ok);
    EXPECT_EQ(session->EndOfData(), qor::result::Ok);
    EXPECT_FALSE(VerdictOf(session).IsDeny());
}

TEST_F(WebSiteFacade, ReportsTheFirstFinalVerdictOnce) {
    events.FailWith(qor::result::NotReady);
    const auto listed = Open(Page("http://bad.test/"));
    EXPECT_THAT(events.seen,
                ElementsAre(VerdictEvent{"http://bad.test/", mia.id, Deny, VerdictReason::BlackList, {}, true, false}));
    EXPECT_EQ(listed->EndOfData(), qor::result::Ok);
    EXPECT_THAT(Errors(),
                ElementsAre(testing::EndsWith("FireOnFinalVerdictEventIfNeed OnVerdict failed: -2147483549")));

    Open(Page("http://ordinary.test/"))->EndOfData();
    web.sites.Set("a.test", {.cloud = {{9}}, .cloudDelayMs = 1});
    const auto late = Open(Page("http://a.test/"));
    host.clock.Advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(VerdictOf(late).isStrictProhibited);
    ASSERT_THAT(events.seen, SizeIs(1));

    Feed(*late, "page");
    late->EndOfData();
    ASSERT_THAT(events.seen, SizeIs(2));
    EXPECT_EQ(events.seen[1], VerdictEvent("http://a.test/", mia.id, Deny, VerdictReason::Categories,
                                           {{CategoryReason::Cloud, 28}}, true, true));
}

TEST_F(WebSiteFacade, NeedsNoEventsSink) {
    facade = CreateFacade(nullptr);
    EXPECT_TRUE(Denies(Page("http://bad.test/")));
}

TEST_F(WebSiteFacade, PublishesTheCategoriesAsDeliveredWhenTheSessionEnds) {
    web.sites.Set("a.test", {.categories = {{5, Entry::Database}, {2, Entry::Cloud}}});
    auto session = Open(Page("http://a.test/", "http://b.test/"));
    EXPECT_FALSE(VerdictOf(session).isStrictProhibited);
    EXPECT_THAT(web.statistics.Take(), IsEmpty());

    session.reset();
    EXPECT_THAT(web.statistics.Take(), ElementsAre(webnetstat::WebNetStatUrlFltStat{
                                           1, 3, "http://a.test/", 4, 0, 0, "192.0.2.1", "", {5, 2}}));
}

TEST_F(WebSiteFacade, WithoutTheCategoriserTheCloudOrTheStatisticsTheListsStillJudge) {
    using wd::categorization::categorization_statistics_sink::IStatisticsSender;
    web.sites.Set("a.test", {.categories = {{22, Entry::Database}}});
    const struct {
        const char* source;
        std::function<void(bool)> breakIt;
        bool categoriesCount;
    } cases[] = {
        {"categoriser",
         [&](bool broken) { web.categorizer.FailWith(broken ? qor::result::NotReady : qor::result::Ok); }, false},
        {"cloud", [&](bool broken) { web.cloud.verdicts.FailWith(broken ? qor::result::NotReady : qor::result::Ok); },
         true},
        {"statistics", [&](bool broken) { host.locator.Withhold({IStatisticsSender::iid}, broken); }, true},
    };
    for (const auto& [source, breakIt, categoriesCount] : cases) {
        breakIt(true);
        const size_t tolerated = host.tracer.Texts(qor::TraceLevel::Warning).size();
        EXPECT_TRUE(Denies(Page("http://bad.test/"))) << source;
        EXPECT_FALSE(Denies(Page("http://good.test/"))) << source;
        EXPECT_EQ(Denies(Page("http://a.test/")), categoriesCount) << source;
        EXPECT_EQ(host.tracer.Texts(qor::TraceLevel::Warning).size(), tolerated + 3) << source;
        breakIt(false);
    }
    EXPECT_THAT(web.statistics.Take(), SizeIs(1)) << "a.test, categorised while the cloud was broken";
}

TEST_F(WebSiteFacade, ALackOfMemoryInTheCategoriserOrTheCloudFailsWhatIsLeftToThem) {
    web.sites.Set("a.test", {.categories = {{22, Entry::Database}}});
    const struct {
        host::Failable* source;
        bool decidesAlone;  ///< Whether the other source denies a.test by itself.
    } cases[] = {{&web.categorizer, false}, {&web.cloud.verdicts, true}};
    for (const auto& [source, decidesAlone] : cases) {
        source->FailWith(qor::result::OutOfMemory);
        EXPECT_TRUE(Denies(Page("http://bad.test/")));
        EXPECT_FALSE(Denies(Page("http://good.test/")));
        EXPECT_EQ(ResultOf([&] { EXPECT_TRUE(Denies(Page("http://a.test/"))); }),
                  decidesAlone ? qor::result::Ok : qor::result::OutOfMemory);
        EXPECT_EQ(ResultOf([&] { Open(Page("http://new.test/")); }), qor::result::OutOfMemory);
        source->FailWith(qor::result::Ok);
    }
}

TEST_F(WebSiteFacade, AFinalVerdictStandsWhenTheCloudCannotBeCancelled) {
    web.sites.Set("a.test", {.cloud = {{9}}, .cloudDelayMs = 1});
    const auto session = Open(Page("http://a.test/"));
    host.clock.Advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(VerdictOf(session).isFinal);

    web.cloud.verdicts.FailWith(qor::result::NotReady);
    EXPECT_TRUE(VerdictOf(session).IsDeny());
    EXPECT_TRUE(VerdictOf(session).IsDeny());
    web.cloud.verdicts.FailWith(qor::result::Ok);
}

// The check serves the control alone: a user whom it does not cover, and a response that it does not judge, are neither
// judged nor refused for it.
TEST_F(WebSiteFacade, AFailedBrowserCheckFailsOnlyTheSessionsOfControlledUsers) {
    const wd::UserId ben = u"S-1-5-21-1-2-3-1002";
    const Request page = Page("http://bad.test/");
    const UrlVerdictRequest request{page.url, {}, {}, page.processId};
    const auto session = [&](const wd::UserId& user) {
        return qor::Fetch(*qor::query_interface_cast<SessionFactory>(facade), &SessionFactory::CreateSession, user,
                          &page);
    };
    const auto verdict = [&](const wd::UserId& user) {
        return qor::Fetch(*qor::query_interface_cast<IWebSiteControlUrlAnalyzer>(facade),
                          &IWebSiteControlUrlAnalyzer::GetVerdict, user, &request);
    };
    for (const qor::ResultCode answer : {qor::result::NotReady, qor::result::AccessDenied}) {
        host.locator.Break({app_ctrl::IBrowserDetector::iid}, answer);
        EXPECT_EQ(tests::ResultOf([&] { session(mia.id); }), answer);
        EXPECT_EQ(tests::ResultOf([&] { verdict(mia.id); }), answer);
        EXPECT_EQ(VerdictOf(session(ben)), WavedThrough);
        EXPECT_EQ(verdict(ben), WavedThrough);
        EXPECT_EQ(VerdictOf(Open(Page("http://bad.test/style.css", "", "text/css"))), WavedThrough);
        host.locator.Break({app_ctrl::IBrowserDetector::iid}, qor::result::Ok);
    }
    EXPECT_TRUE(Denies(page));
}

TEST_F(WebSiteFacade, WithoutTheBrowserCheckOrTheParserThereIsNoSession) {
    for (host::Failable* service : std::initializer_list<host::Failable*>{&web.processes, &web.masks.parser}) {
        service->FailWith(qor::result::NotReady);
        EXPECT_EQ(ResultOf([&] { Open(Page("http://bad.test/")); }), qor::result::NotReady);
        service->FailWith(qor::result::Ok);
    }
    EXPECT_THAT(events.seen, IsEmpty());
}

TEST_F(WebSiteFacade, ALackOfMemoryIsAFailureAndNeverAnAllowance) {
    web.sites.Set("a.test", {.categories = {{22, Entry::Database}}});
    const auto run = [&] {
        facade = CreateFacade(&events);
        EXPECT_TRUE(Denies(Page("http://a.test/")));
    };
    const size_t before = host.allocator.Requests();
    run();
    for (size_t request = host.allocator.Requests() - before; request > 0; --request) {
        host.allocator.FailRequest(request);
        EXPECT_THAT(ResultOf(run), testing::AnyOf(qor::result::Ok, qor::result::OutOfMemory)) << request;
    }
}

}  // namespace
}  // namespace tests
