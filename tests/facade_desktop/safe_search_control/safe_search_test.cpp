/*
 * Runs safe search inside a whole product. Each test first puts a rule base into the storage and
 * starts the product, then sends requests as mia, who has safe search, or as dad, who at first has
 * not, and compares a description of what became of them. In these rule bases the kind "1"
 * redirects requests made with GET and the kind "2" rewrites posted bodies. The later tests change
 * rules, services and settings while requests go on, and the last one stops the product to drive a
 * control by hand.
 */
#include "tests/facade_desktop/safe_search_control/safe_search_test.h"

#include "api/http/message.h"
#include "api/url_formatter.h"
#include "facade_desktop/parental_control_task/safe_search_control/safe_search_control_impl.h"

namespace wd::safe_search_control {
namespace {

using app_core::service_manager::IStorageUpdateDelegate;
using host::Request;
using testing::Contains;
using testing::EndsWith;
using testing::IsEmpty;

TEST_F(SafeSearch, RedirectsAChildByTheFirstRuleThatFits) {
    StartWith({{"1", R"(s.example/find\?*)", "p=1"}, {"1", "s.example/*", "z=9"}});

    EXPECT_EQ(Get("mia", "http://www.s.example/find?a=1&&p=0&"), "redirect to http://www.s.example/find?a=1&p=1");
    // Delivered although the second mask fits as well and its z=9 is missing: the first rule that
    // fits decides, even when it has nothing to change.
    EXPECT_EQ(Get("mia", "http://www.s.example/find?a=1&p=1"), "delivered");
    EXPECT_EQ(Get("mia", "https://s.example/other"), "redirect to https://s.example/other?z=9");
    EXPECT_EQ(Get("mia", "http://m.www.s.example/other"), "delivered");
    EXPECT_EQ(Get("mia", "http://s.example/find?q=youtube.com/results?search_query"),
              "redirect to http://s.example/find?q=youtube.com/results?search_query&p=1");
    EXPECT_EQ(Get("dad", "http://www.s.example/find?a=1&&p=0&"), "delivered");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(SafeSearch, SettlesOnWhatTheBrowserSendsBack) {
    StartWith({{"1", R"(s.example/find\?*)", "p=a b&lt;\xc3\xab"}});

    EXPECT_EQ(Get("mia", "http://s.example/find?q=1"), "redirect to http://s.example/find?q=1&p=a%20b%3C%C3%AB");
    EXPECT_EQ(Get("mia", "http://s.example/find?q=1&p=a%20b%3C%C3%AB"), "delivered");
    EXPECT_EQ(Get("mia", "http://s.example/find?p=%61%20b%3c%c3%ab"), "delivered");
    // A plus sign is not the %20 that the rule asks for, so this value is replaced, whereas the
    // other spellings of the same bytes above are left alone.
    EXPECT_EQ(Get("mia", "http://s.example/find?p=a+b%3C%C3%AB"), "redirect to http://s.example/find?p=a%20b%3C%C3%AB");
}

TEST_F(SafeSearch, KnowsASearchByTheAddressThatItsServerReads) {
    StartWith({{"1", R"(s.example/find\?*)", "p=1"}});

    for (const std::string url : {"http://www.s.example/f%69nd?q", "http://WWW.S.example.:80/x/..//find?q",
                                  "http://u@s.example/find?q#top", "https://s.example:443/find?q"}) {
        // The redirect keeps the odd spelling of host and path. Each query is the single letter q,
        // so &p=1 belongs two places behind the question mark, ahead of #top.
        std::string expected = url;
        expected.insert(url.find('?') + 2, "&p=1");
        EXPECT_EQ(Get("mia", url), "redirect to " + expected);
    }
    // Escapes are decoded once: %2569 becomes %69 and not i. Port 8080 is not the default one, so
    // it stays part of the address.
    EXPECT_EQ(Get("mia", "http://s.example/f%2569nd?q"), "delivered");
    EXPECT_EQ(Get("mia", "http://s.example:8080/find?q"), "delivered");
}

TEST_F(SafeSearch, RewritesAPostedBodyAcrossChunks) {
    StartWith({{"2", "s.example/post", "p=1"}, {"1", "s.example/get", "z=9"}});

    // The split lies inside the parameter, so neither chunk shows p=0 by itself.
    const auto post = Request::Post("http://s.example/post", {"q=x&p", "=0"});
    EXPECT_EQ(Outcome("mia", post), R"(delivered, sent with body "q=x&p=1")");
    EXPECT_EQ(Outcome("mia", Request::Post(post.url, {})), R"(delivered, sent with body "p=1")");
    EXPECT_EQ(Outcome("mia", Request::Post(post.url, {"p=1&&"})), "delivered");
    EXPECT_EQ(Outcome("dad", post), "delivered");

    // Each kind of request meets only its own kind of rule.
    EXPECT_EQ(Get("mia", post.url), "delivered");
    EXPECT_EQ(Outcome("mia", Request::Post("http://s.example/get", {"q=x"})), "delivered");
}

TEST_F(SafeSearch, RestrictsAChildsVideoSearchAndTracesNoOtherCookie) {
    StartWith({{"2", "*", "p=1"}});
    host.tracer.SetLevel(qor::TraceLevel::Detail);

    // The rule for posts fits this address too, yet only the cookie is expected to change.
    auto search = Request::Post("http://www.youtube.com/results?search_query=x", {"q=x"});
    EXPECT_EQ(Outcome("mia", search), R"(delivered, sent with Cookie "PREF=f2=8000000")");

    // The word secret marks what may not be traced: the value of another cookie, though it begins
    // with f2=, and the rest of PREF.
    search.SetField("Cookie", "login=f2=secret; PREF=id=secret&f2=40");
    EXPECT_EQ(Outcome("mia", search), R"(delivered, sent with Cookie "login=f2=secret; PREF=id=secret&f2=8000000")");
    EXPECT_EQ(Outcome("dad", search), "delivered");

    const auto traces = host.tracer.Texts(qor::TraceLevel::Progress);
    EXPECT_THAT(traces, Contains(EndsWith("\tGot cookie: f2=40")));
    EXPECT_THAT(traces, Contains(EndsWith("\tReplaced with cookie: f2=8000000")));
    EXPECT_FALSE(host.tracer.Mentions("secret"));
}

TEST_F(SafeSearch, SkipsItemsOfOtherKindsAndBadMasks) {
    // Set before the start, since the rules are loaded then.
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    // Two items count: " +1st" is read as the number 1, and "2" is plain. The mask (* has an
    // unclosed group, and neither "3" nor "x" gives a kind that is loaded.
    StartWith({{"3", "", ""}, {"x", "*", "a=1"}, {"1", "(*", "b=1"}, {" +1st", "*", "p=1"}, {"2", "*", "q=1"}});

    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Warning), Contains("Rule skipped (mask incorrect): (*"));
    EXPECT_TRUE(host.tracer.Mentions("Loaded bases. Count rules: 2"));
    EXPECT_EQ(Get("mia", "http://s.example/"), "redirect to http://s.example/?p=1");
}

TEST_F(SafeSearch, OnlyAWholeCommittedUpdateChangesTheRules) {
    StartWith({{"1", "*", "v=1"}});
    // The service itself takes part in storage updates, so the test can call the steps of an
    // update one by one.
    const auto updates =
        qor::query_interface_cast<IStorageUpdateDelegate>(qor::GetInterface<ISafeSearchService>(locator));
    const auto prepare = [&](std::string content, const char* name = RuleBaseName) {
        return updates->PrepareUpdate(host::DataStorage::Open({{name, content}}).get());
    };
    const auto inForce = [&] { return Get("mia", "http://s.example/"); };

    EXPECT_EQ(prepare(RuleBaseOf({{"1", "*", "v=2"}})), qor::result::Ok);
    EXPECT_THAT(inForce(), EndsWith("v=1"));
    updates->RollbackUpdate();
    // After the rollback nothing is left to commit, so this must not bring v=2 into force.
    updates->CommitUpdate();
    EXPECT_THAT(inForce(), EndsWith("v=1"));

    EXPECT_EQ(prepare("", "other.xms"), qor::result::NotFound);
    // The last of these bases has a good item before one without a rule. It is refused as a whole,
    // and the commit that follows must not put the good item into force.
    for (const std::string& broken : {std::string("<Storage"), RuleBaseOf({}), RuleBaseOf({{"", "*", "v=3"}}),
                                      RuleBaseOf({{"1", "*", "v=3"}, {"1", "*", ""}})}) {
        EXPECT_TRUE(qor::Failed(prepare(broken))) << broken;
        updates->CommitUpdate();
        EXPECT_THAT(inForce(), EndsWith("v=1")) << broken;
    }

    prepare(RuleBaseOf({{"1", "*", "v=4"}}));
    prepare(RuleBaseOf({{"1", "*", "v=5"}}));
    EXPECT_EQ(updates->CommitUpdate(), qor::result::Ok);
    EXPECT_THAT(inForce(), EndsWith("v=5"));
}

/// A search that cannot be made safe is not sent on unmade: the host refuses it. One that no rule fits goes on.
TEST_F(SafeSearch, FailsARequestThatItCannotMakeSafe) {
    StartWith({{"1", "s.example/*", "p=1"}});
    constexpr std::string_view Refused = "refused by the host (a filter failed)";
    // The redirect names the address in a header, where a line break would begin a header of its
    // own.
    EXPECT_EQ(Get("mia", "http://s.example/?q=\r\nSet-Cookie: a"), Refused);
    EXPECT_THAT(Errors(), Contains(EndsWith("failed to provide response. See previous messages for details")));
    EXPECT_EQ(Get("mia", "http://other.example/"), "delivered");

    const struct {
        qor::InterfaceId service;
        qor::ResultCode answer;
    } troubles[] = {{IUrlFormatter::iid, qor::result::Unexpected},
                    {IUrlFormatter::iid, qor::result::False},
                    {http::IHttpResponseGenerator::iid, qor::result::NotReady}};
    for (const auto& [service, answer] : troubles) {
        host.locator.Break({service}, answer);
        EXPECT_EQ(Get("mia", "http://s.example/"), Refused) << std::hex << service << " " << answer;
        // A user without safe search needs neither service, so a broken one does not hold up the
        // request.
        EXPECT_EQ(Get("dad", "http://s.example/"), "delivered") << std::hex << service << " " << answer;
        host.locator.Break({service}, qor::result::Ok);
    }
}

TEST_F(SafeSearch, FollowsTheSettingsIntoEncryptedConnections) {
    StartWith({{"1", "*", "p=1"}});
    // Returns a copy of the list, so that a registration read earlier can be compared with a later
    // one.
    const auto registered = [&] { return pipeline.Registered()->requests; };
    ASSERT_EQ(registered().size(), 1u);
    const auto first = registered().front();
    EXPECT_EQ(std::tuple(first.info.filterId, first.info.mode, first.info.value),
              std::tuple(0xef3b63c3, wd::pipeline::FilterMode{3}, 20u));

    // An unrelated setting must leave the registration alone; the equal cookie shows that it is
    // still the same one.
    Play(R"({"change": {"users": {"mia": {"searchActivity": true}}}})");
    EXPECT_EQ(registered().at(0).cookie, first.cookie);

    // One registration serves both users: it stays while dad is switched on and mia off, and goes
    // with the last user.
    Play(R"({"change": {"users": {"dad": {"safeSearch": true}, "mia": {"safeSearch": false}}}})");
    EXPECT_EQ(registered().size(), 1u);
    EXPECT_EQ(Get("dad", "https://s.example/"), "redirect to https://s.example/?p=1");
    EXPECT_EQ(Get("mia", "http://s.example/"), "delivered");

    Play(R"({"change": {"users": {"dad": {"safeSearch": false}}}})");
    EXPECT_THAT(registered(), IsEmpty());

    Play(R"({"change": {"users": {"mia": {"safeSearch": true}}}})");
    EXPECT_EQ(Get("mia", "https://s.example/"), "redirect to https://s.example/?p=1");
    product.Stop();
    EXPECT_THAT(registered(), IsEmpty());
}

TEST_F(SafeSearch, ControlKeepsItsStateWhenAChangeFails) {
    StartWith({{"1", "*", "p=1"}});
    // The product's own filter has to be gone, or it could answer in place of the control made
    // below.
    product.Stop();
    const UserId mia = u"S-1-5-21-1-2-3-1001", dad = u"S-1-5-21-1-2-3-1000";
    parental_control::safe_search_control::SafeSearchControl control(locator, 20);

    // Settings alone do not start the control, so Stop finds nothing to stop and throws.
    control.SetSettings({mia}, {});
    EXPECT_ANY_THROW(control.Stop());
    EXPECT_ANY_THROW(control.Start({mia, u""}, {}));
    EXPECT_FALSE(control.IsStarted());
    EXPECT_THAT(pipeline.Registered()->requests, IsEmpty());

    control.Start({mia}, {});
    EXPECT_ANY_THROW(control.Start({dad}, {}));
    // A user named twice is refused. Afterwards mia is still controlled and dad is not, so neither
    // failed call had any effect.
    EXPECT_ANY_THROW(control.SetSettings({dad, dad}, {}));
    EXPECT_EQ(Get("mia", "http://s.example/"), "redirect to http://s.example/?p=1");
    EXPECT_EQ(Get("dad", "http://s.example/"), "delivered");
}

}  // namespace
}  // namespace wd::safe_search_control
