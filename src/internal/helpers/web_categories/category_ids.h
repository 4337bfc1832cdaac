#pragma once

#include "api/web_site_control/categorizer.h"

namespace wd::services::web_site_control {

/// The id under which the parent's settings know a category that the categoriser or the cloud has delivered.
constexpr CategoryId RemapCategoryId(CategoryId delivered) {
    constexpr struct {
        CategoryId delivered, used;
    } remapped[] = {{2, 22}, {7, 27}, {8, 28}, {9, 28}, {11, 28}, {10, 34}, {14, 34}, {15, 35}};

    for (const auto& row : remapped) {
        if (row.delivered == delivered) return row.used;
    }
    return delivered;
}

/// Remaps, sorts by id and then reason, and drops repeated entries. An id may stay twice, with different reasons.
void NormalizeCategorizationEntries(CategorizationEntries& entries);

/// Remaps, sorts and drops repeated ids.
void NormalizeCloudCategoryIds(CategoryIds& ids);

}  // namespace wd::services::web_site_control
