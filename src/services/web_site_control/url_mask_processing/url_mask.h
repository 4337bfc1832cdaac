#pragma once

#include <vector>

#include "api/web_site_control/settings.h"
#include "api/web_site_control/url_masks.h"
#include "qor/objptr.h"

namespace wd::services::web_site_control {

/// A white or black list, compiled by the host. Immutable; a failure of the host's raises.
class UrlMasksList {
public:
    UrlMasksList(const UrlMasksSettings& settings, url_mask_processing::IUrlMaskFactory& factory);

    bool Match(url_mask_processing::IParsedUrl& url) const;

private:
    std::vector<qor::objptr_t<url_mask_processing::IUrlMask>> masks_;
};

}  // namespace wd::services::web_site_control
