/*
 * Splits addresses into their parts and puts them together again, for narrow and wide text.
 * Composing need not give back the input, so the tables state both results; malformed texts and
 * contradictory records must raise a UrlSyntaxError.
 */
#include "qor/network/url.h"
#include "tests/support/host_test.h"

namespace qor::network {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

/// "scheme|login|password|host|port|path|query|fragment"
template <class Char>
std::string Joined(const UrlParts<Char>& p) {
    std::string text;
    // Characters are converted to char one by one, which suits the plain ASCII texts used here.
    for (auto part : {p.scheme, p.login, p.password, p.host, p.port, p.path, p.query, p.fragment}) {
        text.append(part.begin(), part.end()).append("|");
    }
    // Drops the last bar, so eight empty parts give seven bars.
    return text.substr(0, text.size() - 1);
}

TEST(Url, ParsesAndComposes) {
    // The two texts differ where parsing drops something, such as the "url:" in front or a colon
    // without a port, or where composing adds a slash: "a?b#c?d" becomes "a/?b#c?d".
    const struct {
        std::string_view url, parts, composed;
    } cases[] = {{"http://u:p@h:80/a/b?q=1#f", "http|u|p|h|80|a/b|q=1|f", "http://u:p@h:80/a/b?q=1#f"},
                 {"MAILTO:name@box", "MAILTO|||||name@box||", "MAILTO:name@box"},
                 {"mailto", "|||mailto||||", "mailto"},
                 {"localhost:8080/index", "|||localhost|8080|index||", "localhost:8080/index"},
                 {"news:comp.lang", "news|||||comp.lang||", "news:/comp.lang"},
                 {"user:secret@host/p", "|user|secret|host||p||", "user:secret@host/p"},
                 {"http://a:b@c@host", "http|c||host||||", "http://c@host"},
                 {"@host", "|||host||||", "@host"},
                 {"[::1]:80/", "|||[::1]|80|||", "[::1]:80"},
                 {"a?b#c?d", "|||a|||b|c?d", "a/?b#c?d"},
                 {"x?", "|||x||||", "x/?"},
                 {"url:http://h:/#", "http|||h||||", "http://h/#"},
                 {"file:///c/d", "file|||||c/d||", "file:///c/d"}};
    for (const auto& [url, parts, composed] : cases) {
        EXPECT_EQ(Joined(ParseUrl(url)), parts) << url;
        EXPECT_EQ(Joined(ParseUrl(text::NarrowToWide(url))), parts) << url;
        EXPECT_EQ(ComposeUrl(ParseUrl(url)), composed);
    }
    EXPECT_EQ(Joined(ParseUrl("URL:")), "|||||||");
    // A host with colons gets brackets, or its end could be taken for a port.
    EXPECT_EQ(ComposeUrl({.host = "::1"}), "[::1]");
}

TEST(Url, RefusesWhatIsInconsistent) {
    // The second text is a literal piece of the message, so rewording a message means changing it
    // here too.
    const std::pair<const char*, const char*> texts[] = {
        {"http://", "No authority"},    {":p@h", "password without"},  {"user@", "con not contain user"},
        {"http://[x", "not closed by"}, {"localhost:", "after colon"}, {"http://:80", "port without"}};
    for (const auto& row : texts) {
        EXPECT_THAT([&] { ParseUrl(row.first); }, ThrowsMessage<UrlSyntaxError>(HasSubstr(row.second))) << row.first;
    }

    // These never went through the parser, so ComposeUrl itself has to notice parts that do not
    // fit together, such as a query that is given and flagged as empty.
    const std::pair<UrlParts<>, const char*> records[] = {
        {{}, "witch are both absent"},
        {{.login = "u", .path = "p"}, "without host information"},
        {{.host = "h", .query = "q", .emptyQuery = true}, "query information is not consistent"}};
    for (const auto& row : records) {
        EXPECT_THAT([&] { ComposeUrl(row.first); }, ThrowsMessage<UrlSyntaxError>(HasSubstr(row.second)));
    }
}

}  // namespace
}  // namespace qor::network
