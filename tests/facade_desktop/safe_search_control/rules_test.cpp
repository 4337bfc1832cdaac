/*
 * Checks, with no product running, the parts that safe search is put together from: the rule that
 * forces parameters into a query, the mask that decides which addresses fit, and the two helpers
 * for video searches. Tables fix exact results for chosen inputs. Where a law must hold for any
 * input, texts are drawn from small sets of pieces instead. Each generator starts from the seed 1,
 * so a failure comes back on the next run.
 */
#include <random>

#include <gtest/gtest.h>

#include "facade_desktop/safe_search_control/http/video_search.h"
#include "facade_desktop/safe_search_control/safe_search_rule.h"

namespace wd::safe_search_control {
namespace {

/// Up to six of the pieces, any of them any number of times.
std::string Draw(std::mt19937& random, const std::vector<std::string>& pieces) {
    std::string text;
    // The remainder gives 0 to 6 rounds, so the empty text is drawn too.
    for (size_t count = random() % 7; count > 0; --count) text += pieces[random() % pieces.size()];
    return text;
}

TEST(SafeSearchRule, ForcesItsParameter) {
    // A parameter that is present is replaced where it stands, each time it occurs, and a missing
    // one goes to the end: p=1&z=9 turns z=0&q=x into z=9&q=x&p=1. If a rule names a parameter
    // twice, the last one counts. A bare p does not give way to p=1, but a rule p does take over
    // p=2. Empty pieces are dropped only when something else has to change, so p=1&&q=x stays.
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
    // The query ends at the fragment, so the p=0 behind # neither counts as the parameter nor is
    // changed. An address without ? gets one, and an empty query gets no leading ampersand.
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

TEST(SafeSearchRule, WritesAndComparesAQueryAsABrowserSendsIt) {
    // Values are compared after decoding, and an address that already fits keeps its own spelling:
    // %61%20b passes for "a b". Escapes in a rule are kept, but a % that starts none becomes %25.
    // A plus sign is not taken for a space. One literal is split in two because \xab would
    // otherwise swallow the c after it as a further hex digit.
    const struct {
        std::string rule, before, after;
    } cases[] = {{"p=a b", "q=1", "q=1&p=a%20b"},
                 {"p=\"x\"\t'<y>'", "", "p=%22x%22%09%27%3Cy%3E%27"},
                 {"p=s\xc3\xab"
                  "cret",
                  "p=0", "p=s%C3%ABcret"},
                 {"p=a#b", "", "p=a%23b"},
                 {"p=100%", "", "p=100%25"},
                 {"p=a b", "p=a%20b", "p=a%20b"},
                 {"p=a b", "p=%61%20b&q=1", "p=%61%20b&q=1"},
                 {"p=%41%c3%ab", "p=A%C3%AB", "p=A%C3%AB"},
                 {"p=A%C3%AB", "p=%41%c3%ab", "p=%41%c3%ab"},
                 {"p=a%20b", "", "p=a%20b"},
                 {"p=a%2520b", "p=a%20b", "p=a%2520b"},
                 {"p=a+b", "p=a%20b", "p=a+b"},
                 {"p=a", "%70=0&P=0", "p=a&P=0"}};
    for (const auto& [text, before, after] : cases) {
        qor::String url = ("http://s.example/find?" + before).c_str();
        EXPECT_EQ(SafeSearchRule(Mask("*"), text).RewriteUrl(url), before != after) << text << " on " << before;
        EXPECT_EQ(url.view(), "http://s.example/find?" + after) << text << " on " << before;
    }
}

/// What a browser sends when it is sent to `url`: it drops tabs and line breaks and escapes what the query may not
/// hold, but keeps every escape as it stands.
std::string SentByABrowser(std::string_view url) {
    constexpr std::string_view Hex = "0123456789ABCDEF";
    const size_t query = url.find('?'), fragment = url.find('#', query);
    std::string sent;
    for (size_t at = 0; at < url.size(); ++at) {
        // Bytes above 0x7F must not turn negative, as they are compared and then shifted into
        // table indexes: 0xC3 gives C and 3, hence %C3.
        const auto byte = static_cast<unsigned char>(url[at]);
        const bool inQuery = query < at && at < fragment;
        // Has to come before the escaping, which would take a tab for a control byte and write
        // %09.
        if (byte == '\t' || byte == '\n' || byte == '\r') continue;
        if (inQuery && (byte <= ' ' || byte > '~' || std::string_view("\"#'<>").find(char(byte)) != url.npos)) {
            sent.append({'%', Hex[byte >> 4], Hex[byte & 0xF]});
        } else {
            sent += char(byte);
        }
    }
    return sent;
}

/// Whatever the rule and the address, what the browser sends back for the address that a rule produced already has
/// what the rule forces, or it would be redirected for ever.
TEST(SafeSearchRule, NeverRewritesItsOwnResult) {
    std::mt19937 random(1);
    for (int round = 0; round < 5000; ++round) {
        const std::vector<std::string> values = {" ",   "\t",  "\"",  "'",   "<", ">", "\xc3\xab", "%",
                                                 "%41", "%6a", "%c3", "%20", "+", "3", "1"};
        // Both = and & are listed twice to be drawn more often. A bare # is left to the rules,
        // because in a query it would start the fragment.
        std::vector<std::string> ruleParts = {"p", "q", "=", "=", "1", "&", "&", "#", "%23"};
        std::vector<std::string> queryParts = {"p", "q", "=", "=", "1", "&", "&", "%23", "?"};
        ruleParts.insert(ruleParts.end(), values.begin(), values.end());
        queryParts.insert(queryParts.end(), values.begin(), values.end());
        const std::string text = Draw(random, ruleParts);
        const std::string query = Draw(random, queryParts);
        const SafeSearchRule rule(Mask("*"), text);

        std::string list = query;
        rule.ApplyRule(list);
        const std::string once = list;
        ASSERT_FALSE(rule.ApplyRule(list)) << text << " on " << query << " gave " << once << ", then " << list;

        // A rule meets what a browser sends, so the drawn address takes that form first, and the
        // result takes it again before the second try.
        qor::String url(SentByABrowser("http://s.example/find?" + query + "#top").c_str());
        rule.RewriteUrl(url);
        const std::string rewritten(url.view());
        url = SentByABrowser(rewritten).c_str();
        ASSERT_FALSE(rule.RewriteUrl(url)) << text << " gave " << rewritten << ", then " << url.view();
        ASSERT_TRUE(rewritten.ends_with("#top")) << text << " gave " << rewritten;
    }
}

TEST(SafeSearchMask, FitsWholeTexts) {
    // A * becomes .* and a ? becomes a single dot, while a plain dot is escaped. What follows a
    // backslash passes unchanged, so \? is a real question mark and \d is still a digit class.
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
        // The group adds nothing to what the mask fits, so both masks have to agree on each text,
        // line breaks included.
        const Mask wildcards(text), regex("(" + text + ")");
        for (int sample = 0; sample < 50; ++sample) {
            const std::string url = Draw(random, {"a", "a", "a", ".", "?", "+", "]}", "\n"});
            ASSERT_EQ(wildcards.Matches(url), regex.Matches(url)) << text << " " << url;
        }
    }
}

TEST(SafeSearchMask, PaddingCannotMakeItGiveUp) {
    // With several stars in a mask, each of the 20,000 slashes is a place to split the text, so
    // trying every split would grow with a power of the length.
    const std::string padded = "s.example/find?q=" + std::string(20'000, '/');
    EXPECT_TRUE(Mask(R"(*/*find\?*q=*)").Matches(padded));
    EXPECT_TRUE(Mask("*/*/*/*z*").Matches("a///z" + padded));
    EXPECT_FALSE(Mask("*/*/*/*z*").Matches(padded));
    EXPECT_FALSE(Mask("*/*/*/*[yz]*").Matches(padded)) << "a regular expression that gives up does not raise";
}

TEST(VideoSearch, IsKnownByHostAndPath) {
    // The host is judged without regard to case, port or trailing dot, and the path and the
    // parameter name are decoded first. An escaped %3F does not start a query, and a youtube.com
    // before @ is only a user name.
    const std::pair<const char*, bool> cases[] = {{"https://youtube.com/results?search_query=x", true},
                                                  {"https://m.YouTube.com.:443/results?search_query=x", true},
                                                  {"https://youtube.com/r%65sults?%73earch_query=x", true},
                                                  {"https://youtube.com/results%3Fsearch_query=x", false},
                                                  {"https://notyoutube.com/results?search_query=x", false},
                                                  {"https://youtube.com@s.example/results?search_query=x", false},
                                                  {"https://s.example/?q=youtube.com/results?search_query", false},
                                                  {"https://youtube.com/watch?search_query=x", false},
                                                  {"http://", false}};
    for (const auto& [url, expected] : cases) EXPECT_EQ(IsVideoSearch(url), expected) << url;
}

TEST(VideoSearch, RestrictsInsideThePrefCookieOnly) {
    // Each f2 in a PREF cookie is set, and a missing one goes in front of the other values.
    // Without a PREF cookie one is added at the end. Whole names count, so neither XPREF nor xf2
    // is touched.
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
