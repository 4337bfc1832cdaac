#include "internal/helpers/web_categories/category_ids.h"

#include <algorithm>

namespace wd::services::web_site_control {
namespace {

template <class T>
void SortUnique(qor::Vector<T>& values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

}  // namespace

void NormalizeCategorizationEntries(CategorizationEntries& entries) {
    for (CategorizationEntry& entry : entries) entry.id = RemapCategoryId(entry.id);
    SortUnique(entries);
}

void NormalizeCloudCategoryIds(CategoryIds& ids) {
    for (CategoryId& id : ids) id = RemapCategoryId(id);
    SortUnique(ids);
}

}  // namespace wd::services::web_site_control
