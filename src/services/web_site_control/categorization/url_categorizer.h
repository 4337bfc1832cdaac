#pragma once

#include "api/web_site_control/categorizer.h"
#include "internal/helpers/url_normalizer/url_normalizer.h"
#include "qor/objptr.h"

namespace wd::services::web_site_control {

/// Asks the host's categoriser about a URL without its page. Any thread.
class UrlCategorizer {
public:
    UrlCategorizer(qor::IServiceLocator* locator, categorizer::IUrlCategorizer2* categorizer,
                   categorizer::IUrlCategorizerAsync2* asyncCategorizer);

    /// With normalised ids. When the host knows nothing, it is asked to find out for the next time.
    CategorizationResult Categorize(const qor::String& url) const;

private:
    void RequestForLater(const qor::String& url) const;

    qor::objptr_t<categorizer::IUrlCategorizer2> categorizer_;
    qor::objptr_t<categorizer::IUrlCategorizerAsync2> asyncCategorizer_;
    qor::objptr_t<qor::ITracer> tracer_;
    helpers::url_normalizer::UrlNormalizer normalizer_;
};

}  // namespace wd::services::web_site_control
