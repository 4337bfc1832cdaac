/*
 * Turns a verdict into the text of a block page. The response provider and the page generator are
 * two ways to the same result: both explain the verdict in words and pass that with the URL to
 * `ComposeBlockPage`.
 */
#include "host/web_sites/pages.h"

#include "host/http/block_pages.h"

namespace host {
namespace {

using namespace wd::web_site_control;
using wd::parental_control::web_site_control::BlockingInfo;

// Any reason other than the black list or categories reads as the white list. A category can occur
// in several verdicts but is named once, at its first place: 28, 22, 28 becomes "categories 28,
// 22".
std::string Explain(VerdictReason reason, const CategoryVerdicts& categories) {
    if (reason == VerdictReason::BlackList) return "black list";
    if (reason != VerdictReason::Categories) return "not on the white list";

    CategoryIds ids;
    for (const CategoryVerdict& category : categories) {
        if (std::ranges::count(ids, category.id) == 0) ids.push_back(category.id);
    }
    return "categories " + ListIds(ids);
}

}  // namespace

// An empty list gives an empty text.
std::string ListIds(const CategoryIds& ids) {
    std::string text;
    for (const CategoryId id : ids) text.append(text.empty() ? "" : ", ").append(std::to_string(id));
    return text;
}

WebSitePages::WebSitePages(Host& host) {
    host.locator.Provide<wd::parental_control::web_site_control::IResponseProvider>(provider);
    host.locator.Provide<wd::parental_control::IWebSiteBlockPageProvider>(generators);
}

// Appends to `html`, so a caller who wants just the page passes an empty string.
qor::ResultCode WebSitePages::Provider::ComposeNotificationHtml(const BlockingInfo& page, qor::String& html) {
    return Serve([&] { html += ComposeBlockPage(Explain(page.reason, page.categories), page.url); });
}

qor::ResultCode WebSitePages::Generator::Generate(const wd::parental_control::BlockPageParameters* page,
                                                  qor::String* html) {
    return Serve(
        [&] { *html += ComposeBlockPage(Explain(page->verdict.reason, page->verdict.categories), page->url); });
}

}  // namespace host
