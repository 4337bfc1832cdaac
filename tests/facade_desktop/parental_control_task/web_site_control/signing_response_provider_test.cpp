#include "facade_desktop/parental_control_task/web_site_control/signing_response_provider.h"
#include "host/web_sites/pages.h"
#include "tests/support/host_test.h"

namespace tests {
namespace {

using namespace wd::web_site_control;
using namespace wd::parental_control::web_site_control;
using SigningResponseProviderTest = HostTest;

TEST_F(SigningResponseProviderTest, NamesTheWeightiestSourceOfTheVerdict) {
    using enum CategoryReason;
    const struct {
        VerdictReason reason;
        std::vector<CategoryReason> sources;
        const char* word;
    } cases[] = {{VerdictReason::ExclusiveWhiteList, {Database}, "UserList"},
                 {VerdictReason::Categories, {Cloud, Heuristic}, "Heuristic"},
                 {VerdictReason::Categories, {Cloud, Database, Heuristic}, "Database"},
                 {VerdictReason::Categories, {NoReason, Cloud}, "Cloud"},
                 {VerdictReason::Categories, {NoReason}, nullptr},
                 {VerdictReason::Categories, {}, nullptr}};

    auto& inner = host.Get<host::WebSitePages>().provider;
    const auto provider = qor::CreateSimpleObject<SigningResponseProvider>(locator, &inner);
    for (const auto& [reason, sources, word] : cases) {
        BlockingInfo page{.reason = reason};
        for (const CategoryReason source : sources) page.categories.push_back({source, 22});
        qor::String html;
        EXPECT_EQ(provider->ComposeNotificationHtml(page, html), word ? 0 : qor::ResultCode(0x80000072));
        const std::string marker =
            word ? std::string("<!-- TW-WD-ResponseTemplate ParentalControl") + word + " -->" : "";
        EXPECT_THAT(html.c_str(), testing::EndsWith("</html>" + marker));
    }

    inner.FailWith(qor::result::AccessDenied);
    qor::String html;
    EXPECT_EQ(provider->ComposeNotificationHtml({}, html), qor::result::AccessDenied);
    EXPECT_EQ(html, "");
}

TEST(ResponseTemplateMarker, LeavesOutTheWordsThatItDoesNotKnow) {
    EXPECT_EQ(ComposeMarker({1, true, ResponseTemplateComponent(3), ResponseTemplateVerdictSource(4)}),
              "<!-- TW-WD-ResponseTemplate SilentVerdict -->");
}

}  // namespace
}  // namespace tests
