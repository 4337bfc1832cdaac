#include "host/web_sites/url_masks.h"
#include "tests/support/host_test.h"

namespace tests {
namespace {

using namespace url_mask_processing;

class UrlMasksTest : public HostTest {
protected:
    /// Both ways in which the module asks: a parsed URL held against a mask, and a list of masks asked for a URL.
    bool Covers(const char16_t* mask, bool expand, const char16_t* url) {
        const qor::Vector<qor::WString> texts{mask};
        const auto compiled = qor::Fetch(masks.factory, &IUrlMaskFactory::CreateMask, &texts, expand);
        const auto parsed = qor::Fetch(masks.parser, &IUrlParser::Parse, url, nullptr);
        const bool matched = qor::Fetch(*parsed, &IParsedUrl::Match, compiled.get());

        const qor::Vector<UrlMaskRecord> records{{mask, expand}};
        const auto list = qor::Fetch(masks.factory, &IUrlMaskFactory::CreateMaskList, &records);
        EXPECT_EQ(qor::Fetch(*list, &IUrlMaskList::Match, url), matched) << "the list disagrees";
        return matched;
    }

    host::UrlMasks& masks = host.Get<host::UrlMasks>();
};

TEST_F(UrlMasksTest, ASpellingOfTheSameAddressMatchesAsTheAddress) {
    const struct {
        const char16_t *mask, *url;
        bool expand, covers;
    } cases[] = {
        // The dot of the root, on either side.
        {u"bad.test", u"http://bad.test./", true, true},
        {u"bad.test", u"http://BAD.test.:80/", false, true},
        {u"bad.test.", u"http://bad.test/", false, true},
        {u"bad.test", u"http://a.bad.test./x", true, true},
        {u"bad.test", u"http://bad.test.other/", true, false},
        {u"[0:0::1]", u"http://[::1]:80/", false, true},
        {u"[::1]", u"http://[::2]/", false, false},
        // Escapes of unreserved characters, in either case, on either side.
        {u"exp.test/secret", u"http://exp.test/s%65cret", false, true},
        {u"exp.test/secret", u"http://exp.test/S%45CRET", false, true},
        {u"exp.test/s%65cret", u"http://exp.test/secret", false, true},
        {u"exp.test/a%2fb", u"http://exp.test/a%2Fb", false, true},
        {u"exp.test/a/b", u"http://exp.test/a%2Fb", false, false},
        {u"exp.test/dir/*", u"http://exp.test/dir%2Fsecret", false, false},
        // Letters outside ASCII, escaped as browsers send them or not.
        {u"uni.test/s\u00ebcret", u"http://uni.test/s%C3%ABcret", false, true},
        {u"uni.test/s%c3%abcret", u"http://uni.test/S\u00ebCRET", false, true},
        {u"uni.test/s\u00ebcret", u"http://uni.test/s%EBcret", false, false},
        // Slashes and dot segments as a server reads them.
        {u"exp.test/secret", u"http://exp.test//secret", false, true},
        {u"exp.test/dir/secret", u"http://exp.test/dir//secret", false, true},
        {u"exp.test/secret", u"http://exp.test/other/../secret", false, true},
        {u"exp.test/secret", u"http://exp.test/./%2e%2E/secret", false, true},
        {u"exp.test/dir/", u"http://exp.test/dir/.", false, true},
        {u"exp.test/secret", u"http://exp.test/secret/", false, false},
    };
    for (const auto& [mask, url, expand, covers] : cases) {
        EXPECT_EQ(Covers(mask, expand, url), covers)
            << qor::text::WideToStdString(mask) << " " << qor::text::WideToStdString(url);
    }
}

TEST_F(UrlMasksTest, AnExpandedPathCoversTheSegmentsBelowItOnly) {
    const struct {
        const char16_t* mask;
        bool expand;
        std::vector<const char16_t*> covered, uncovered;
    } cases[] = {
        {u"exp.test/dir",
         true,
         {u"http://exp.test/dir", u"http://exp.test/dir/", u"http://exp.test/dir/a/b", u"http://sub.exp.test/dir/a"},
         {u"http://exp.test/directory", u"http://exp.test/dir.html", u"http://exp.test/", u"http://exp.test/a/dir"}},
        {u"exp.test/dir/",
         true,
         {u"http://exp.test/dir/", u"http://exp.test/dir/a"},
         {u"http://exp.test/dir", u"http://exp.test/directory"}},
        {u"exp.test/dir", false, {u"http://exp.test/dir"}, {u"http://exp.test/dir/a", u"http://sub.exp.test/dir"}},
        {u"exp.test/dir*", true, {u"http://exp.test/directory", u"http://exp.test/dir/a"}, {u"http://exp.test/d"}},
        {u"exp.test", false, {u"http://exp.test/", u"http://exp.test/any/page?q"}, {u"http://sub.exp.test/"}},
        {u"exp.test", true, {u"http://sub.exp.test/any"}, {u"http://notexp.test/"}},
    };
    for (const auto& [mask, expand, covered, uncovered] : cases) {
        for (const char16_t* url : covered) EXPECT_TRUE(Covers(mask, expand, url)) << qor::text::WideToStdString(url);
        for (const char16_t* url : uncovered) {
            EXPECT_FALSE(Covers(mask, expand, url)) << qor::text::WideToStdString(url);
        }
    }
}

}  // namespace
}  // namespace tests
