#pragma once

#include <memory>

#include "services/web_site_control/user_list_url_analyzer.h"
#include "services/web_site_control/verdict_cache.h"

namespace wd::services::web_site_control {

/// What one version of the settings comes to. The two are replaced together, so that no denial by old lists can get
/// into the cache of new ones.
struct Rules {
    std::unique_ptr<const UserListUrlAnalyzer> userLists;
    std::unique_ptr<IVerdictCache> cache;
};

}  // namespace wd::services::web_site_control
