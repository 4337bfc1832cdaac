#include "facade_desktop/parental_control_task/web_site_control/settings_converter.h"

#include "internal/helpers/user_info/principalid_converters.h"

namespace wd::parental_control::web_site_control {
namespace {

wd::web_site_control::WebSiteControlSettings ConvertRules(const TaskUserSettings& user, bool useVerdictCache) {
    wd::web_site_control::WebSiteControlSettings rules{.allowWhiteListOnly = user.allowWhiteListOnly,
                                                       .denyCategories = user.denyCategories,
                                                       .useVerdictCache = useVerdictCache};
    for (const TaskUrlRule& rule : user.urlRules) {
        if (!rule.isEnabled) continue;
        (rule.isBlackList ? rules.blackList : rules.whiteList).push_back({rule.needExpandMask, rule.urlMask});
    }
    return rules;
}

}  // namespace

WebSiteControlFacadeSettings ConvertSettings(const TaskSettings& settings) {
    WebSiteControlFacadeSettings converted{.isTemporaryWhiteListEnabled = settings.isTemporaryWhiteListEnabled,
                                           .checkSessionEnabled = true};
    for (const auto& [principalId, user] : settings.users) {
        if (!user.isEnabled || !user.webSiteControlEnabled) continue;
        converted.users.push_back({.userId = helpers::ConvertPrincipalIdToStringSid(principalId),
                                   .enabled = true,
                                   .settings = ConvertRules(user, settings.useVerdictCache),
                                   .strictProhibitedCategories = user.strictProhibitedCategories,
                                   .webActivityEnabled = user.webActivityEnabled});
    }
    return converted;
}

web_activity::WebActivitySettings ConvertToWebActivitySettings(const WebSiteControlFacadeSettings& settings) {
    web_activity::WebActivitySettings converted{.categorizerModeFlag0 = settings.categorizerModeFlag0,
                                                .categorizerModeFlag2 = settings.categorizerModeFlag2};
    for (const auto& user : settings.users) {
        if (!user.enabled || !user.webActivityEnabled) continue;
        converted.users.push_back({.userId = user.userId,
                                   .whiteList = user.settings.whiteList,
                                   .denyCategories = user.settings.denyCategories,
                                   .strictProhibitedCategories = user.strictProhibitedCategories});
    }
    return converted;
}

}  // namespace wd::parental_control::web_site_control
