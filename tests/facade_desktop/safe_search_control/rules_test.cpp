#include <random>

#include <gtest/gtest.h>

#include "facade_desktop/safe_search_control/http/video_search.h"
#include "facade_desktop/safe_search_control/safe_search_rule.h"

namespace wd::safe_search_control {
namespace {

/// Up to six of the pieces, any of them any number of times.
std::string Draw(std::mt19937& random, const std::vector<std::string>& pieces) {
    std::string text;
    for (size_t count = random() % 7; count > 0; --count) text += pieces[random() % pieces.size()];
    return text;
}

TEST(SafeSearchRule, ForcesItsParameter) {
    const struct {
        std::string rule, before, after;
    } cases[] = {{"p=1", "", "p=1"},
                 {"p=1", "q=x", "q=x&p=1"},
                 {"p=1", "q=x&p=0", "q=x&p=1"},
                 {"p=1", "p=0&p=2", "p=1&p=1"},
                 {"p=1", "p=1&&q=x", "p=1&&q=x"},
                 {"p=1", "p=0&q=x&p=1", "p=1&q=x&p=1"},
                 {"p=1", "p=1&p=0", "p=1&p=1"},
                 {"p=1", "a=1&&b=2&", "a=1&b=2&p=1"},
                 {"p=1", "P=0&pp=0", "P=0&pp=0&p=1"},
                 {"p=1", "p", "p&p=1"},
                 {"p", "p=2", "p"},
                 {"p", "p", "p"},
                 {"", "q=x", "q=x"},
                 {"p=1&z=9", "z=0&q=x", "z=9&q=x&p=1"},
                 {"p=1&p=2&", "q=x", "q=x&p=2"},
                 {"p=1&p", "", "p"},
                 {"p&p=1", "p", "p&p=1"},
                 {"p=&p", "p=", "p"},
                 {"q=x&q", "q=x&p=1", "q&p=1"},
                 {"p=1&z=9&p", "z=0&p=0", "z=9&p"}};
    for (const auto& [text, before, after] : cases) {
        const SafeSearchRule rule(Mask("*"), text);
        std::string list = before;
        EXPECT_EQ(rule.ApplyRule(list), before != after) << before;
        EXPECT_EQ(list, after);
        EXPECT_FALSE(rule.ApplyRule(list)) << "would redirect for ever: " << before;
    }
}

TEST(SafeSearchRule, ChangesOnlyTheQueryOfAnAddress) {
    const std::pair<const char*, std::string_view> cases[] = {
        {"http://s.example/find", "http://s.example/find?p=1"},
        {"http://s.example/?", "http://s.example/?p=1"},
        {"https://u@s.example:8443/a/b?q=%26+x#p=0", "https://u@s.example:8443/a/b?q=%26+x&p=1#p=0"}};
    for (const auto& [before, after] : cases) {
        qor::String url = before;
        EXPECT_TRUE(SafeSearchRule(Mask("*"), "p=1").RewriteUrl(url));
        EXPECT_EQ(url.view(), after);
    }
}

/// Whatever the rule and the address, the address that a rule produced already has what the rule forces.
TEST(SafeSearchRule, NeverRewritesItsOwnResult) {
    std::mt19937 random(1);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = Draw(random, {"p", "q", "=", "=", "1", "&", "&", "#", "%23"});
        const std::string query = Draw(random, {"p", "q", "=", "=", "1", "&", "&", "%23", "?"});
        const SafeSearchRule rule(Mask("*"), text);

        std::string list = query;
        rule.ApplyRule(list);
        const std::string once = list;
        ASSERT_FALSE(rule.ApplyRule(list)) << text << " on " << query << " gave " << once << ", then " << list;

        qor::String url(("http://s.example/find?" + query + "#top").c_str());
        rule.RewriteUrl(url);
        const std::string rewritten(url.view());
        ASSERT_FALSE(rule.RewriteUrl(url)) << text << " gave " << rewritten << ", then " << url.view();
        ASSERT_TRUE(rewritten.ends_with("#top")) << text << " gave " << rewritten;
    }
}

TEST(SafeSearchMask, FitsWholeTexts) {
    EXPECT_EQ(Mask::MaskToRegex(R"(a.b/*?x\?y\d)"), R"(a\.b/.*.x\?y\d)");

    const struct {
        const char *mask, *text;
        bool fits;
    } cases[] = {{"a.b/*", "a.b/s", true}, {"a.b/*", "za.b/s", false}, {"a.b/*", "axb/s", false},
                 {"a?c", "abc", true},     {"a?c", "Abc", false},      {R"(x\?y)", "xzy", false},
                 {R"(a\d)", "a7", true},   {R"(a\d)", "a7b", false},   {"s.(com|de)/*", "s.de/q", true}};
    for (const auto& [mask, text, fits] : cases) EXPECT_EQ(Mask(mask).Matches(text), fits) << mask << " " << text;
}

TEST(SafeSearchMask, WildcardsAgreeWithTheRegularExpression) {
    std::mt19937 random(1);
    for (int round = 0; round < 400; ++round) {
        const std::string text = Draw(random, {"a", "a", ".", "*", "*", "*", "?", R"(\?)", R"(\+)", "]}"});
        const Mask wildcards(text), regex("(" + text + ")");
        for (int sample = 0; sample < 50; ++sample) {
            const std::string url = Draw(random, {"a", "a", "a", ".", "?", "+", "]}", "\n"});
            ASSERT_EQ(wildcards.Matches(url), regex.Matches(url)) << text << " " << url;
        }
    }
}

TEST(SafeSearchMask, PaddingCannotMakeItGiveUp) {
    const std::string padded = "s.example/find?q=" + std::string(20'000, '/');
    EXPECT_TRUE(Mask(R"(*/*find\?*q=*)").Matches(padded));
    EXPECT_TRUE(Mask("*/*/*/*z*").Matches("a///z" + padded));
    EXPECT_FALSE(Mask("*/*/*/*z*").Matches(padded));
    EXPECT_FALSE(Mask("*/*/*/*[yz]*").Matches(padded)) << "a regular expression that gives up does not raise";
}

TEST(VideoSearch, IsKnownByHostAndPath) {
    const std::pair<const char*, bool> cases[] = {{"https://youtube.com/results?search_query=x", true},
                                                  {"https://m.YouTube.com.:443/results?search_query=x", true},
                                                  {"https://notyoutube.com/results?search_query=x", false},
                                                  {"https://youtube.com@s.example/results?search_query=x", false},
                                                  {"https://s.example/?q=youtube.com/results?search_query", false},
                                                  {"https://youtube.com/watch?search_query=x", false},
                                                  {"http://", false}};
    for (const auto& [url, expected] : cases) EXPECT_EQ(IsVideoSearch(url), expected) << url;
}

TEST(VideoSearch, RestrictsInsideThePrefCookieOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "PREF=f2=8000000"},
        {"a=1", "a=1; PREF=f2=8000000"},
        {"PREF=f1=50", "PREF=f2=8000000&f1=50"},
        {"PREF=f1=50&f2=40; b=2", "PREF=f1=50&f2=8000000; b=2"},
        {"PREF=f2=1", "PREF=f2=8000000"},
        {"PREF=f1=50; X=f2=3", "PREF=f2=8000000&f1=50; X=f2=3"},
        {"XPREF=f2=1", "XPREF=f2=1; PREF=f2=8000000"},
        {"a=1; PREF=xf2=1", "a=1; PREF=f2=8000000&xf2=1"},
        {"PREF=f2=1&f2=2; PREF=f2=3", "PREF=f2=8000000&f2=8000000; PREF=f2=8000000"}};
    for (const auto& [before, after] : cases) EXPECT_EQ(ReplacePrefCookie(before), after);
}

}  // namespace
}  // namespace wd::safe_search_control
