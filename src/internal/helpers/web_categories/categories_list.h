#pragma once

#include <algorithm>
#include <vector>

#include "api/web_site_control/verdict.h"

namespace wd::services::web_site_control {

/// Categories that the parent has picked.
class CategoriesList {
public:
    explicit CategoriesList(const CategoryIds& ids) : ids_(ids.begin(), ids.end()) { std::ranges::sort(ids_); }

    bool Contains(CategoryId id) const { return std::ranges::binary_search(ids_, id); }

private:
    std::vector<CategoryId> ids_;
};

}  // namespace wd::services::web_site_control
