/*
 * Guards one developing verdict with a lock and passes final denials on to the cache. The cache is
 * called with this lock held, so it must not call back into the holder.
 */
#include "services/web_site_control/verdict_holder.h"

namespace wd::services::web_site_control {

Verdict VerdictHolder::Get() const {
    const std::lock_guard guard(lock_);
    return verdict_;
}

bool VerdictHolder::IsFinal() const {
    const std::lock_guard guard(lock_);
    return verdict_.isFinal;
}

bool VerdictHolder::IsDeny() const {
    const std::lock_guard guard(lock_);
    return verdict_.IsDeny();
}

void VerdictHolder::Set(Verdict verdict) {
    const std::lock_guard guard(lock_);
    verdict_ = std::move(verdict);
    if (verdict_.isFinal && verdict_.IsDeny()) cache_.Remember(url_, verdict_, tracer_);
}

void VerdictHolder::SetFromCache() {
    const std::lock_guard guard(lock_);
    cache_.Find(url_, verdict_);
}

void VerdictHolder::MergeCategories(const CategoryVerdicts& more) {
    const std::lock_guard guard(lock_);
    CategoryVerdicts& categories = verdict_.categories;
    categories.append(more.begin(), more.end());
    // A stable sort keeps the older entry ahead of a newer one with the same id, and `unique`
    // keeps the first of a run: ids 5, 3 merged with 3, 9 become 3, 5, 9 with the old 3.
    std::ranges::stable_sort(categories, {}, &CategoryVerdict::id);
    categories.erase(std::ranges::unique(categories, {}, &CategoryVerdict::id).begin(), categories.end());
}

}  // namespace wd::services::web_site_control
