#pragma once

#include <optional>

#include "api/web_site_control/service.h"
#include "api/web_site_control/url_reputation.h"
#include "internal/helpers/web_categories/categories_list.h"
#include "services/web_site_control/url_mask_processing/url_mask.h"

namespace wd::services::web_site_control {

/// The parent's lists and denied categories. Immutable. Each operation answers nothing when its rules do not decide,
/// and takes category ids that have been normalised.
class UserListUrlAnalyzer {
public:
    /// Raises when the host refuses a mask.
    UserListUrlAnalyzer(const WebSiteControlSettings& settings, const Services& services);

    /// Always final. Raises when the host cannot parse or match the URL.
    std::optional<Verdict> GetVerdict(std::string_view url) const;

    /// Always a denial; one that rests on the heuristic list alone is not final.
    std::optional<Verdict> GetVerdictByCategories(const CategorizationResult& result) const;

    /// Always a final denial.
    std::optional<Verdict> GetVerdictByCloudCategories(const url_reputation::wcc::UrlReputationResponse& answer) const;

private:
    CategoryVerdicts Denied(const CategorizationEntries& entries, CategoryReason (*convertReason)(int8_t)) const;

    const bool allowWhiteListOnly_;
    const UrlMasksList whiteList_;
    const UrlMasksList blackList_;
    const CategoriesList denyCategories_;
    const Services services_;
};

}  // namespace wd::services::web_site_control
