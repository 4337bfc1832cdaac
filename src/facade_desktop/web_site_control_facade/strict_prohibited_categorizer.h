#pragma once

#include "api/web_site_control/facade.h"
#include "internal/helpers/web_categories/categories_list.h"

namespace wd::web_site_control::detail {

/// The categories for which a user is granted no exception.
class StrictProhibitedCategorizer {
public:
    explicit StrictProhibitedCategorizer(const CategoryIds& ids) : prohibited_(ids) {}

    /// Whether any of `categories` is one of them.
    bool Check(const CategoryVerdicts& categories) const {
        return std::ranges::any_of(categories, [&](const auto& category) { return prohibited_.Contains(category.id); });
    }

private:
    services::web_site_control::CategoriesList prohibited_;
};

}  // namespace wd::web_site_control::detail
