#pragma once

#include "qor/object.h"
#include "services/web_site_control/categorization/url_categorizer.h"
#include "services/web_site_control/rules.h"

namespace wd::services::web_site_control {

/// Asks the cache, then the lists, then the categoriser; what none of them denies is allowed.
class UrlAnalyzer : public qor::ObjectBase<IWebSiteControlUrlAnalyzer> {
public:
    UrlAnalyzer(qor::IServiceLocator* locator, std::shared_ptr<const Rules> rules, UrlCategorizer categorizer);

    qor::ResultCode GetVerdict(const char* url, Verdict* verdict) override;

private:
    std::optional<Verdict> JudgeByCache(const qor::String& url) const;
    std::optional<Verdict> JudgeByLists(const qor::String& url) const;
    Verdict JudgeByCategories(const qor::String& url) const;

    const std::shared_ptr<const Rules> rules_;
    const UrlCategorizer categorizer_;
};

}  // namespace wd::services::web_site_control
