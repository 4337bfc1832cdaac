/*
 * Runs the web site control service against simulated sites, a simulated categorizer and a clock
 * that moves only when a test advances it. A test describes its sites, applies settings and asks
 * for a verdict, either from a session, which can take page data and a late answer from the cloud,
 * or from an analyzer, which judges the address alone. The user's lists take precedence over
 * remembered verdicts, and those spare a new categorization. Since denials are remembered from one
 * request to the next, the order of the requests within a test matters, and applying settings
 * starts with an empty memory.
 */
#include "host/http/pipeline.h"
#include "host/web_sites/content_blocker.h"
#include "internal/helpers/web_categories/category_ids.h"
#include "services/web_site_control/session.h"
#include "services/web_site_control/url_analyzer.h"
#include "tests/support/web_site_test.h"

namespace tests {
namespace {

using namespace std::chrono_literals;
using namespace wd::services::web_site_control;
using namespace browser_integration::content_blocker;
using enum RecommendedAction;
using enum CategoryReason;
using Entry = CategorizationEntry;
using testing::ElementsAre;

// What a session reports while it has no ground for a decision. An analyzer reports a final Allow
// with NoReason instead.
const Verdict Undecided;
const Verdict WhiteListed{Allow, VerdictReason::WhiteList, {}, true};
const Verdict BlackListed{Deny, VerdictReason::BlackList, {}, true};

Verdict DeniedFor(CategoryVerdicts categories, bool isFinal = true) {
    return {Deny, VerdictReason::Categories, std::move(categories), isFinal};
}

class WebSiteService : public WebSiteTest {
protected:
    // The blocker and categorizer pointers go out of scope on return, yet a denial that arrives
    // later still reaches the blocker.
    qor::objptr_t<IWebSiteControlSession> Open(const char* url, const char* referer = "") {
        const wd::categorizer::CategorizerSessionRequest page{.url = qor::text::NarrowToWide(url), .contentType = {}};
        const auto categorizer =
            qor::Fetch(web.categorizer, &wd::categorizer::ISessionCategorizer::CreateSession, &page, nullptr);
        const auto blocker = qor::Fetch(*blockers, &IContentBlockerSessionFactory::CreateSession, url, 0);
        const SessionRequest request{url, referer, 0, blocker.get()};
        return qor::Fetch(*qor::query_interface_cast<IWebSiteControlSessionFactory2>(service),
                          &IWebSiteControlSessionFactory2::CreateSession, &request, categorizer.get());
    }

    qor::objptr_t<IWebSiteControlUrlAnalyzer> Analyzer() {
        // One object serves both parameters and counts immediate and asynchronous categorizations
        // separately.
        return qor::Fetch(*qor::query_interface_cast<IWebSiteControlUrlAnalyzerFactory>(service),
                          &IWebSiteControlUrlAnalyzerFactory::CreateUrlAnalyzer, &web.categorizer, &web.categorizer);
    }

    static Verdict VerdictOf(const qor::objptr_t<IWebSiteControlSession>& session) {
        return qor::Fetch(*session, &IWebSiteControlSession::GetVerdict);
    }

    static Verdict Ask(const qor::objptr_t<IWebSiteControlUrlAnalyzer>& analyzer, const char* url) {
        return qor::Fetch(*analyzer, &IWebSiteControlUrlAnalyzer::GetVerdict, url);
    }

    // Takes the verdict of a new session at once, without page data or passing time, so a delayed
    // cloud answer cannot be part of it.
    Verdict Judge(const char* url, const char* referer = "") { return VerdictOf(Open(url, referer)); }
    // Changes to settings have no effect on the service until this call. A failed ASSERT leaves
    // only this function, and the test goes on.
    void Apply() { ASSERT_EQ(service->SetSettings(&settings), qor::result::Ok); }

    const host::Pipeline& urlFormatting = host.Get<host::Pipeline>();
    const host::User& mia = host.Get<host::Users>().Add("mia", u"S-1-5-21-1-2-3-1001");
    const qor::objptr_t<IContentBlockerSessionFactory> blockers =
        qor::Fetch(host.Get<host::ContentBlocker>(), &host::ContentBlocker::GetContentBlockerFactory, &mia.principalId);
    // The lists hold good.test as allowed and bad.test as denied, the denied categories are 28 and
    // 22, and the verdict cache is on. Most expectations below rest on these values.
    WebSiteControlSettings settings = UsualSettings();
    const Services services{resolver, &web.masks.parser, &web.masks.factory};
    const qor::objptr_t<IWebSiteControlSettings> service =
        qor::Fetch(*qor::GetInterface<IWebSiteControlFactory>(locator), &IWebSiteControlFactory::CreateWebSiteControl,
                   &settings, &services);
};

TEST(CategoryNormalization, RemapsSortsAndDropsRepeats) {
    // Ten ids shrink to six because several share a target: 2 becomes 22, which is in the list
    // already. 5 and 22 keep their values, and 8 becomes 28.
    CategoryIds ids = {15, 14, 11, 10, 9, 8, 7, 5, 2, 22};
    NormalizeCloudCategoryIds(ids);
    EXPECT_THAT(ids, ElementsAre(5, 22, 27, 28, 34, 35));

    // A repeat is the same id with the same reason: {2, 1} turns into {22, 1} and merges with the
    // entry already there, while {22, 3} stays beside it.
    CategorizationEntries entries = {{22, 3}, {2, 1}, {22, 1}, {5, 2}};
    NormalizeCategorizationEntries(entries);
    EXPECT_THAT(entries, ElementsAre(Entry{5, 2}, Entry{22, 1}, Entry{22, 3}));
}

TEST_F(WebSiteService, ListsDecideBeforeAnyData) {
    settings.whiteList = Masks({u"good.test", u"both.test"});
    settings.blackList = Masks({u"both.test", u"bad.test"});
    web.sites.Set("good.test", {.categories = {{22, Entry::Database}}});
    web.sites.Set("bad.test", {.address = "192.0.2.7"});
    const Verdict onlyIn{Allow, VerdictReason::ExclusiveWhiteList, {}, true};
    const Verdict onlyOut{Deny, VerdictReason::ExclusiveWhiteList, {}, true};

    // An allowed referer lets a denied address through, but a denied referer harms nobody, and a
    // malformed one is ignored. The third row has a path of its own, so the denial cached for the
    // first cannot answer it. The bare address is denied because bad.test resolves to it. Where
    // both lists match, the white list wins.
    const struct {
        const char *url, *referer;
        Verdict usual, whiteListOnly;
    } cases[] = {
        {"http://bad.test/", "", BlackListed, onlyOut},
        {"http://bad.test/", "http://good.test/", WhiteListed, onlyIn},  // although the denial is cached by now
        {"http://bad.test/2", "http://[x", BlackListed, onlyOut},
        {"http://192.0.2.7/", "", BlackListed, onlyOut},
        {"http://both.test/", "", WhiteListed, onlyIn},
        {"http://www.good.test/", "http://bad.test/", WhiteListed, onlyIn},
        {"http://other.test/", "http://bad.test/", Undecided, onlyOut},
    };
    for (const bool whiteListOnly : {false, true}) {
        settings.allowWhiteListOnly = whiteListOnly;
        Apply();
        for (const auto& row : cases) {
            EXPECT_EQ(Judge(row.url, row.referer), whiteListOnly ? row.whiteListOnly : row.usual)
                << row.url << " from " << row.referer;
        }
    }
}

TEST_F(WebSiteService, RefusedSettingsLeaveListsAndCacheInForce) {
    web.sites.Set("a.test", {.cloud = {{22}}});
    Judge("http://a.test/");
    // The site is harmless from here on, so the denial expected at the end can come only from the
    // cache.
    web.sites.Set("a.test", {});

    // The first mask is valid and the second is not. Neither may take effect, so other.test stays
    // undecided and bad.test, which the new list lacks, stays denied.
    settings.blackList = Masks({u"other.test", u"no mask"});
    EXPECT_EQ(service->SetSettings(&settings), qor::result::InvalidArgument);
    EXPECT_EQ(Judge("http://bad.test/"), BlackListed);
    EXPECT_EQ(Judge("http://other.test/"), Undecided);
    EXPECT_EQ(Judge("http://a.test/"), DeniedFor({{Cloud, 22}}));
}

TEST_F(WebSiteService, ACloudDenialIsRememberedUntilTheSettingsChange) {
    for (const bool useCache : {true, false}) {
        settings.useVerdictCache = useCache;
        Apply();
        const Verdict denied = DeniedFor({{Cloud, 22}, {Cloud, 28}});
        // The ids are normalized before they are compared with the denied ones. Of the results
        // only 22 and 28 are denied, so 5 does not appear in the verdict.
        web.sites.Set("a.test", {.cloud = {{9, 2, 11, 5}}, .cloudDelayMs = 100});
        const auto session = Open("http://a.test/");
        EXPECT_EQ(VerdictOf(session), Undecided);
        host.clock.Advance(100ms);
        EXPECT_EQ(VerdictOf(session), denied);

        web.sites.Set("a.test", {});
        EXPECT_EQ(Judge("http://a.test/"), useCache ? denied : Undecided);
        // Applying even unchanged settings empties the cache.
        Apply();
        EXPECT_EQ(Judge("http://a.test/"), Undecided);
    }
}

TEST_F(WebSiteService, TheCloudOnlyEverAddsToADenial) {
    web.sites.Set("good.test", {.cloud = {{22}}});
    EXPECT_EQ(Judge("http://good.test/"), WhiteListed);
    EXPECT_TRUE(host.tracer.Mentions("Cloud verdict to be ignored, incompatible recommended action = 1"));

    // The cloud's category joins the verdict, but the reason remains BlackList.
    web.sites.Set("bad.test", {.cloud = {{22}}});
    EXPECT_EQ(Judge("http://bad.test/"), Verdict(Deny, VerdictReason::BlackList, {{Cloud, 22}}, true));

    // Database id 8 becomes 28, which the cloud names too. The entry that was there first keeps
    // its reason, so the cloud contributes only 22.
    web.sites.Set("a.test", {.categories = {{8, Entry::Database}, {5, Entry::NoReason}}, .cloud = {{28, 22}}});
    EXPECT_EQ(Judge("http://a.test/"), DeniedFor({{Cloud, 22}, {Database, 28}}));

    web.sites.Set("b.test", {.cloud = {{5}}});
    EXPECT_EQ(Judge("http://b.test/"), Undecided);
}

TEST_F(WebSiteService, AFinalVerdictCancelsTheCloudRequestOnce) {
    web.sites.Set("bad.test", {.cloud = {{22}}, .cloudDelayMs = 100});
    const auto session = Open("http://bad.test/");
    EXPECT_EQ(VerdictOf(session), BlackListed);
    // The first reading cancelled the request, so category 22 never joins the verdict, and the
    // second reading has nothing left to cancel.
    host.clock.Advance(100ms);
    EXPECT_EQ(VerdictOf(session), BlackListed);
    EXPECT_THAT(Errors(), ElementsAre("Url reputation request for url http://bad.test/ canceled"));
}

TEST_F(WebSiteService, AHeuristicDenialIsNeitherFinalNorRemembered) {
    web.categorizer.pageWords = {{"poker", {2}}, {"kittens", {5}}};
    web.sites.Set("a.test", {.cloud = {{28}}, .cloudDelayMs = 100});
    const auto session = Open("http://a.test/");
    // The word "poker" is split between two chunks, so it is found only if the text is joined
    // across them. Until then "kittens" gives just category 5, which is not denied.
    Feed(*session, "kittens play po");
    EXPECT_EQ(VerdictOf(session), Undecided);
    Feed(*session, "ker");
    EXPECT_EQ(session->EndOfData(), qor::result::Ok);
    EXPECT_EQ(VerdictOf(session), DeniedFor({{Heuristic, 22}}, false));
    // A new session for the same address starts undecided, which shows that the heuristic denial
    // was not cached.
    EXPECT_EQ(Judge("http://a.test/"), Undecided);

    host.clock.Advance(100ms);
    // The cloud's denial replaces the heuristic one instead of adding to it, and is final. Data
    // that follows no longer reaches the categorizer, so the count stays at the two chunks fed
    // before.
    EXPECT_EQ(VerdictOf(session), DeniedFor({{Cloud, 28}}));
    Feed(*session, "more poker");
    session->EndOfData();
    EXPECT_EQ(VerdictOf(session), DeniedFor({{Cloud, 28}}));
    EXPECT_EQ(web.categorizer.chunks, 2u);
}

TEST_F(WebSiteService, TheCategoriserGetsDataOnlyWhileItWantsSome) {
    const auto session = Open("http://a.test/");
    for (const char* chunk : {"one", "two"}) EXPECT_EQ(Feed(*session, chunk), qor::result::Ok);
    // The second chunk is accepted with Ok but not passed on.
    EXPECT_EQ(web.categorizer.chunks, 1u);

    web.categorizer.FailWith(qor::result::NotReady);
    EXPECT_EQ(session->EndOfData(), qor::result::NotReady);
    EXPECT_EQ(VerdictOf(session), Undecided);
}

TEST_F(WebSiteService, ADenialThatComesAfterThePageGoesToTheContentBlocker) {
    web.sites.Set("late.test", {.cloud = {{2}}, .cloudDelayMs = 100});
    web.sites.Set("harmless.test", {.cloud = {{5}}, .cloudDelayMs = 100});
    web.sites.Set("good.test", {.cloud = {{22}}, .cloudDelayMs = 100});
    // The sessions are dropped at once, as when a page has finished loading before the cloud
    // answers. Only late.test gets its page hidden: category 5 is not denied, and good.test is on
    // the white list.
    for (const char* url : {"http://late.test/", "http://harmless.test/", "http://good.test/"}) Open(url);
    EXPECT_THAT(host.transcript.Take(), testing::IsEmpty());

    host.clock.Advance(100ms);
    EXPECT_THAT(host.transcript.TakeTexts(), ElementsAre("00:00:00 mia page hidden in the browser: http://late.test/"));
    EXPECT_TRUE(host.tracer.Mentions("Content blocker block result for url http://late.test/ is 0"));
    // A new cloud request would take another 100 ms, so this immediate denial comes from the
    // cache.
    EXPECT_EQ(Judge("http://late.test/"), DeniedFor({{Cloud, 22}}));
}

TEST_F(WebSiteService, WhatBeganEarlierKeepsItsSettingsAndLeavesTheNewCacheAlone) {
    web.sites.Set("a.test", {.cloud = {{22}}, .cloudDelayMs = 100});
    const auto session = Open("http://a.test/");
    const auto analyzer = Analyzer();
    // Drops the lists and denied categories for what is opened from now on. The session and the
    // analyzer above go on with the old ones, and the denial that the session receives later must
    // not enter the new cache.
    settings = {};
    Apply();
    host.clock.Advance(100ms);

    EXPECT_EQ(VerdictOf(session), DeniedFor({{Cloud, 22}}));
    EXPECT_EQ(Ask(analyzer, "http://bad.test/"), BlackListed);
    EXPECT_EQ(Judge("http://a.test/"), Undecided);
    EXPECT_EQ(Judge("http://bad.test/"), Undecided);
}

TEST_F(WebSiteService, TheAnalyzerJudgesAUrlWithoutItsPage) {
    web.sites.Set("denied.test", {.categories = {{2, Entry::Database}, {5, Entry::NoReason}}});
    web.sites.Set("known.test", {.categories = {{23, Entry::Cloud}, {5, Entry::Heuristic}}});
    const auto analyzer = Analyzer();

    // The second request for denied.test is answered from the cache and categorizes nothing. An
    // allowed address lists the categories found, with their reasons. One without categories, or a
    // null address, is allowed for now and also requested asynchronously for later.
    const struct {
        const char* url;
        Verdict verdict;
        size_t categorizations, requestsForLater;
    } cases[] = {
        {"http://good.test/", WhiteListed, 0, 0},
        {"http://bad.test/", BlackListed, 0, 0},
        {"http://denied.test/", DeniedFor({{Database, 22}}), 1, 0},
        {"http://denied.test/", DeniedFor({{Database, 22}}), 0, 0},
        {"http://known.test/", {Allow, VerdictReason::NoReason, {{Heuristic, 5}, {Cloud, 23}}, true}, 1, 0},
        {"http://new.test/", {Allow, VerdictReason::NoReason, {}, true}, 1, 1},
        {nullptr, {Allow, VerdictReason::NoReason, {}, true}, 1, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.url));
        EXPECT_EQ(Ask(analyzer, row.url), row.verdict);
        // Reading resets the counter, so each row sees its own requests only.
        EXPECT_EQ(web.categorizer.categorizations.exchange(0), row.categorizations);
        EXPECT_EQ(web.categorizer.asyncCategorizations.exchange(0), row.requestsForLater);
    }
    EXPECT_TRUE(host.tracer.Mentions(
        "Got cached verdict: { action: deny, reason: Categories, categories: { reason:Database, id:22 } }"));
    EXPECT_TRUE(host.tracer.Mentions("Got black-white verdict: { action: allow, reason: WhiteList, categories:  }"));

    // A reason that cannot be converted makes the request fail, although category 22 would be
    // denied.
    web.sites.Set("odd.test", {.categories = {{22, -1}}});
    EXPECT_EQ(ResultOf([&] { Ask(analyzer, "http://odd.test/"); }), qor::result::UnknownException);
    EXPECT_TRUE(host.tracer.Mentions("ConvertReason invalid reason: -1"));
}

/// Has no room for anything.
struct FullCache final : IVerdictCache {
    // Throws on each attempt to remember a verdict, while Find never has one, so judging gets no
    // help from the cache.
    void Add(const qor::String&, const Verdict&) override { throw std::bad_alloc(); }
    bool Find(const qor::String&, Verdict&) override { return false; }
    void Clear() override {}
};

// The cache only spares the work of judging again: a verdict that is known stands, in a session as in an analyzer.
TEST_F(WebSiteService, AVerdictStandsWhenItCannotBeCached) {
    using namespace wd::url_reputation::wcc;
    web.sites.Set("denied.test", {.categories = {{22, Entry::Database}}});
    web.sites.Set("cloudy.test", {.cloud = {{22}}});
    // The rules are put together by hand to bring in the full cache. Sessions and analyzer share
    // them.
    const auto rules = std::make_shared<const Rules>(
        Rules{std::make_unique<UserListUrlAnalyzer>(settings, services), std::make_unique<FullCache>()});
    const RequesterKind kind = RequesterKind::Verdict;
    const auto requester =
        qor::Fetch(*qor::GetInterface<IUrlReputationService>(locator), &IUrlReputationService::CreateRequester, &kind);
    const auto analyzer =
        qor::CreateInstance<UrlAnalyzer>(locator, rules, UrlCategorizer(locator, &web.categorizer, &web.categorizer));

    const struct {
        const char* url;
        Verdict verdict;
        bool isForAnalyzers;  // which do not wait for the cloud
    } cases[] = {{"http://bad.test/", BlackListed, true},
                 {"http://denied.test/", DeniedFor({{Database, 22}}), true},
                 {"http://cloudy.test/", DeniedFor({{Cloud, 22}}), false}};
    for (const auto& [url, verdict, isForAnalyzers] : cases) {
        const wd::categorizer::CategorizerSessionRequest page{.url = qor::text::NarrowToWide(url), .contentType = {}};
        const auto categorizer =
            qor::Fetch(web.categorizer, &wd::categorizer::ISessionCategorizer::CreateSession, &page, nullptr);
        const auto session = qor::CreateInstance<Session>(locator, SessionRequest{url, "", 0, nullptr}, rules,
                                                          categorizer.get(), requester.get());
        // The session was not made by the factory, so the test starts it itself. The failure to
        // cache must not escape from here.
        EXPECT_EQ(ResultOf([&] { session->Start(""); }), qor::result::Ok) << url;
        EXPECT_EQ(VerdictOf(session), verdict) << url;
        if (isForAnalyzers) {
            EXPECT_EQ(Ask(analyzer, url), verdict) << url;
        }
    }
    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Warning),
                testing::Contains(testing::EndsWith("Verdict for url http://cloudy.test/ could not be cached, it "
                                                    "stands without: 80000041")));
}

TEST_F(WebSiteService, TracesItsSettings) {
    // The test applies nothing itself: the trace stems from creating the service in the fixture.
    EXPECT_TRUE(host.tracer.Mentions(
        " Set new settings:{  { allowWhiteListOnly: 0 }  { whiteList: { needExpandMask:1, urlMask:good.test }  }  "
        "{ blackList: { needExpandMask:1, urlMask:bad.test }  }  { denyCategories: { 28 } { 22 }  }  "
        "{ useVerdictCache: 1 }  { maxVerdictCacheSize: 100 }  }"));
}

}  // namespace
}  // namespace tests
