#include "host/http/url_formatter.h"
#include "tests/support/host_test.h"

namespace tests {
namespace {

using Options = wd::IUrlFormatter::Options;

std::string Formatted(const char* url, Options options) {
    host::UrlFormatter formatter;
    uint32_t mode = 0;
    qor::String text;
    EXPECT_EQ(formatter.Format(url, &mode, options, &text), qor::result::Ok) << url;
    return std::string(text.view());
}

/// Safe search matches its masks against the address that the server serves.
TEST(UrlFormatter, WithoutSchemeGivesTheAddressAsItsServerReadsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://www.bing.com/s%65arch?q=owls", "www.bing.com/search?q=owls"},
        {"https://u:p@WWW.B%69ng.COM.:443/x/..//s%65arch?q=%6Fwls#top", "www.bing.com/search?q=%6Fwls"},
        {"http://bing.com:8080?q", "bing.com:8080/?q"},
        {"https://bing.com:80/search?", "bing.com:80/search?"},
        {"http://s.example/A%2fb/%c3%ab \xc3\xab/.", "s.example/A%2Fb/%C3%AB%20%C3%AB/"},
        {"s.example", "s.example/"},
    };
    for (const auto& [url, formatted] : cases) EXPECT_EQ(Formatted(url, Options::WithoutScheme), formatted) << url;
}

TEST(UrlFormatter, NormalizedDecodesAllButTheDelimiters) {
    EXPECT_EQ(Formatted("HTTP://S.Example/A%20b?x=%26%3D#F", Options::Normalized), "http://s.example/A b?x=%26%3D#F");
}

}  // namespace
}  // namespace tests
