#pragma once

#include "api/web_site_control/block_pages.h"
#include "host/core/host.h"

namespace host {

/// "22, 28"
std::string ListIds(const wd::web_site_control::CategoryIds& ids);

/// The block pages for web sites, in both forms in which a product can offer them. The module turns to the generators
/// only when the locator withholds the response provider.
struct WebSitePages : Feature {
    struct Provider : Service<wd::parental_control::web_site_control::IResponseProvider> {
        qor::ResultCode ComposeNotificationHtml(const wd::parental_control::web_site_control::BlockingInfo& page,
                                                qor::String& html) override;
    };

    struct Generator : Service<wd::parental_control::IBlockPageGenerator> {
        qor::ResultCode Generate(const wd::parental_control::BlockPageParameters* page, qor::String* html) override;
    };

    struct Generators : Service<wd::parental_control::IWebSiteBlockPageProvider> {
        qor::ResultCode CreateGenerator(const wd::helpers::ProcessCulture*, const wd::web_site_control::FacadeVerdict*,
                                        wd::parental_control::IBlockPageGenerator** out) override {
            return Serve([&] { HandOut(generator, out); });
        }

        Generator generator;
    };

    explicit WebSitePages(Host& host);

    Provider provider;
    Generators generators;
};

}  // namespace host
