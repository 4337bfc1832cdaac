/*
 * Passes small pages through InsertTopPageScript and compares the text that comes back, for where
 * the block goes and for how the address is written into it.
 */
#include "facade_desktop/common/response_provider/top_page_script.h"
#include "tests/support/host_test.h"

namespace tests {
namespace {

using namespace testing;

std::string Marked(const char* page, std::string_view cupUrl = "http://a.test/?1") {
    qor::String html = page;
    wd::parental_control::InsertTopPageScript(html, cupUrl);
    return std::string(html.view());
}

TEST(TopPageScript, GoesBeforeTheFirstEndOfTheBodyInAnyLetterCase) {
    EXPECT_THAT(Marked("<body>\xff</BoDy>x</body>"), AllOf(StartsWith("<body>\xff<script type='text/javascript'>"),
                                                           EndsWith("</noscript>\n</BoDy>x</body>")));
    // An end tag without its closing bracket does not count, so the page comes back unchanged.
    EXPECT_EQ(Marked("<body>x</body"), "<body>x</body");
}

TEST(TopPageScript, NoAddressCanBreakOutOfIt) {
    // Percent signs stay as they are: %41 is not encoded twice, and a %CUP_URL% within the address
    // is not filled in again.
    const std::string encoded = "'http://a.test/%27%22%3C/script%3E%5C%20%09%0A%7F%41%CUP_URL%'";
    EXPECT_THAT(Marked("</body>", "http://a.test/'\"</script>\\ \t\n\x7f%41%CUP_URL%"),
                AllOf(HasSubstr("topPageDetectionCupUrl = " + encoded + ";"), HasSubstr("<img src=" + encoded + " ")));
}

}  // namespace
}  // namespace tests
