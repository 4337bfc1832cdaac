#include "internal/helpers/process_info/categories.h"

#include <algorithm>

#include "qor/services.h"

namespace wd::helpers {
namespace {

using app_ctrl::ICategory;
using CategoryIds = qor::Vector<fc::GUID>;

bool Contains(const CategoryIds& ids, const fc::GUID& id) {
    return std::ranges::find(ids, id) != ids.end();
}

/// Adds the ancestors that `visited` lacks, which also ends a circle of categories. Stops at `wanted`, if there is
/// one; only the search for it puts up with a host that fails to list parents.
bool WalkAncestors(ICategory& category, CategoryIds& visited, const fc::GUID* wanted) {
    const auto delivered = [&](qor::ResultCode answer) {
        return (wanted ? answer : qor::CheckResult(answer)) == qor::result::Ok;
    };

    qor::objptr_t<app_ctrl::ICategoryEnumerator> parents;
    if (!delivered(category.GetParents(parents.put()))) return false;
    for (qor::objptr_t<ICategory> parent; delivered(parents->Next(parent.put()));) {
        const fc::GUID id = qor::Fetch(*parent, &ICategory::GetId);
        if (wanted && id == *wanted) return true;
        if (Contains(visited, id)) continue;
        visited.push_back(id);
        if (WalkAncestors(*parent, visited, wanted)) return true;
    }
    return false;
}

qor::objptr_t<ICategory> TryCategorize(app_ctrl::IProcess& process, app_ctrl::IProcessCategorizer& categorizer) {
    qor::objptr_t<ICategory> category;
    return categorizer.Categorize(&process, category.put()) == qor::result::Ok ? category : nullptr;
}

}  // namespace

std::optional<fc::GUID> TryGetApplicationCategoryId(app_ctrl::IProcess& process,
                                                    app_ctrl::IProcessCategorizer& categorizer) {
    const auto category = TryCategorize(process, categorizer);
    return category ? std::optional(qor::Fetch(*category, &ICategory::GetId)) : std::nullopt;
}

CategoryIds GetApplicationParentCategoryIds(app_ctrl::IProcess& process, app_ctrl::IProcessCategorizer& categorizer) {
    const auto category = TryCategorize(process, categorizer);
    return category ? CollectParentCategoryIds(*category) : CategoryIds();
}

CategoryIds CollectParentCategoryIds(ICategory& category) {
    CategoryIds ancestors;
    WalkAncestors(category, ancestors, nullptr);
    return ancestors;
}

bool MatchCategoryNested(const fc::GUID& ancestorId, ICategory& category) {
    CategoryIds visited;
    return WalkAncestors(category, visited, &ancestorId);
}

}  // namespace wd::helpers
