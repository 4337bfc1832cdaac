/*
 * Keeps verdicts in a map under one lock, each stamped with the tick of its last use. Finding and
 * adding both go through `Use`, which refreshes the stamp, and the stamps decide what goes when
 * room is needed. `Use` and `EvictOldest` take no lock themselves, so they must be called with it
 * held.
 */
#include "services/web_site_control/verdict_cache.h"

#include "platform/clock.h"
#include "qor/rtl/error_handling.h"
#include "qor/trace.h"

namespace wd::services::web_site_control {

void IVerdictCache::Remember(const qor::String& url, const Verdict& verdict, qor::ITracer* tracer) noexcept {
    const qor::ResultCode result = qor::Boundary(nullptr, [&] { Add(url, verdict); });
    if (qor::Failed(result)) {
        QOR_TRACE(tracer, qor::TraceLevel::Warning)
            << "Verdict for url " << url << " could not be cached, it stands without: " << qor::FormatSpec{.base = 16}
            << result;
    }
}

void VerdictCache::Add(const qor::String& url, const Verdict& verdict) {
    const std::lock_guard guard(lock_);
    // Comes before the eviction, so adding a known URL refreshes it and pushes nothing out.
    if (Use(url)) return;
    if (entries_.size() >= maxSize_) EvictOldest();
    entries_.emplace(url, Entry{platform::TickCount(), verdict});
}

bool VerdictCache::Find(const qor::String& url, Verdict& verdict) {
    const std::lock_guard guard(lock_);
    const Entry* const entry = Use(url);
    if (entry) verdict = entry->verdict;
    return entry != nullptr;
}

void VerdictCache::Clear() {
    const std::lock_guard guard(lock_);
    entries_.clear();
}

const VerdictCache::Entry* VerdictCache::Use(const qor::String& url) {
    const auto found = entries_.find(url);
    if (found == entries_.end()) return nullptr;
    found->second.lastUse = platform::TickCount();
    return &found->second;
}

void VerdictCache::EvictOldest() {
    // Looks at all entries; of equal stamps the first in URL order goes. With a maximum of 0 the
    // map can be empty here, hence the check for the end.
    const auto oldest = std::ranges::min_element(entries_, {}, [](const auto& entry) { return entry.second.lastUse; });
    if (oldest != entries_.end()) entries_.erase(oldest);
}

}  // namespace wd::services::web_site_control
