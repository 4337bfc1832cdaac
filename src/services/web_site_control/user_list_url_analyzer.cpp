/*
 * Judges a URL in three separate steps, each of which may leave the question open: by the
 * configured masks, by a categorisation result, and by the categories of a cloud answer. The mask
 * step parses the URL itself, while both category steps filter ids through the same denied set and
 * build a denial from what is left. Nothing changes after construction, so no step depends on
 * another having run.
 */
#include "services/web_site_control/user_list_url_analyzer.h"

#include "qor/services.h"
#include "qor/text/cast.h"
#include "services/web_site_control/categorization/reasons.h"

namespace wd::services::web_site_control {
namespace {

enum class Finality { Provisional, Final };

Verdict ListVerdict(RecommendedAction action, VerdictReason list) {
    return {action, list, {}, true};
}

// An empty list means that nothing was denied, which leaves the question open and is not the same
// as allowing.
std::optional<Verdict> DenyIfAny(CategoryVerdicts categories, Finality finality) {
    if (categories.empty()) return std::nullopt;
    return Verdict{RecommendedAction::Deny, VerdictReason::Categories, std::move(categories),
                   finality == Finality::Final};
}

}  // namespace

UserListUrlAnalyzer::UserListUrlAnalyzer(const WebSiteControlSettings& settings, const Services& services)
    : allowWhiteListOnly_(settings.allowWhiteListOnly),
      whiteList_(settings.whiteList, *services.maskFactory),
      blackList_(settings.blackList, *services.maskFactory),
      denyCategories_(settings.denyCategories),
      services_(services) {}

std::optional<Verdict> UserListUrlAnalyzer::GetVerdict(std::string_view url) const {
    using enum RecommendedAction;
    const auto parsed = qor::Fetch(*services_.urlParser, &url_mask_processing::IUrlParser::Parse,
                                   qor::text::NarrowToWide(url), services_.hostResolver.get());

    const bool isWhiteListed = whiteList_.Match(*parsed);
    // In this mode the white list decides alone: a URL on both lists is allowed, one on neither is
    // denied, and the black list is not asked.
    if (allowWhiteListOnly_) return ListVerdict(isWhiteListed ? Allow : Deny, VerdictReason::ExclusiveWhiteList);
    // Tested before the black list, so a URL on both lists is allowed here too.
    if (isWhiteListed) return ListVerdict(Allow, VerdictReason::WhiteList);
    if (blackList_.Match(*parsed)) return ListVerdict(Deny, VerdictReason::BlackList);
    return std::nullopt;
}

std::optional<Verdict> UserListUrlAnalyzer::GetVerdictByCategories(const CategorizationResult& result) const {
    if (!result.isCategorized) return std::nullopt;
    // The firm list goes first, so a category found in both lists gives a final denial; the
    // heuristic ones are then left out of the verdict.
    if (auto verdict = DenyIfAny(Denied(result.categories, ConvertReason), Finality::Final)) return verdict;
    return DenyIfAny(Denied(result.heuristicCategories, ConvertHeuristicReason), Finality::Provisional);
}

std::optional<Verdict> UserListUrlAnalyzer::GetVerdictByCloudCategories(
    const url_reputation::wcc::UrlReputationResponse& answer) const {
    if (!answer.hasCategories) return std::nullopt;
    CategoryVerdicts denied;
    for (const CategoryId id : answer.categoryIds) {
        if (denyCategories_.Contains(id)) denied.push_back({CategoryReason::Cloud, id});
    }
    return DenyIfAny(std::move(denied), Finality::Final);
}

CategoryVerdicts UserListUrlAnalyzer::Denied(const CategorizationEntries& entries,
                                             CategoryReason (*convertReason)(int8_t)) const {
    CategoryVerdicts denied;
    for (const CategorizationEntry& entry : entries) {
        if (denyCategories_.Contains(entry.id)) denied.push_back({convertReason(entry.reason), entry.id});
    }
    return denied;
}

}  // namespace wd::services::web_site_control
