#pragma once

#include "api/users.h"
#include "api/web_site_control/verdict.h"

namespace wd::services::web_site_control {

struct UrlMaskSettings {
    bool needExpandMask = false;
    qor::WString urlMask;  ///< As the parent entered it.

    bool operator==(const UrlMaskSettings&) const = default;
};

using UrlMasksSettings = qor::Vector<UrlMaskSettings>;

/// The rules for one user.
struct WebSiteControlSettings {
    bool allowWhiteListOnly = false;
    UrlMasksSettings whiteList;  ///< Wins over the black list.
    UrlMasksSettings blackList;
    CategoryIds denyCategories;
    bool useVerdictCache = true;
    uint32_t maxVerdictCacheSize = 100;

    bool operator==(const WebSiteControlSettings&) const = default;
};

}  // namespace wd::services::web_site_control

namespace wd::web_site_control {

using services::web_site_control::CategoryId;
using services::web_site_control::CategoryIds;
using services::web_site_control::UrlMaskSettings;
using services::web_site_control::UrlMasksSettings;
using services::web_site_control::WebSiteControlSettings;

struct WebSiteControlUserSettings {
    UserId userId;
    bool enabled = false;
    WebSiteControlSettings settings;
    CategoryIds strictProhibitedCategories;  ///< Those for which no exception is granted.
    bool webActivityEnabled = false;

    bool operator==(const WebSiteControlUserSettings&) const = default;
};

struct WebSiteControlFacadeSettings {
    qor::Vector<WebSiteControlUserSettings> users;
    bool categorizerModeFlag0 = true;  ///< Without it the facade leaves the host's categoriser out.
    bool categorizerModeFlag2 = true;  ///< Only for web activity.
    bool isTemporaryWhiteListEnabled = false;
    bool checkSessionEnabled = false;  ///< Only the traffic of browsers is judged.

    bool operator==(const WebSiteControlFacadeSettings&) const = default;
};

}  // namespace wd::web_site_control
