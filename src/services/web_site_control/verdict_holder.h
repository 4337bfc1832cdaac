#pragma once

#include <mutex>

#include "services/web_site_control/verdict_cache.h"

namespace wd::services::web_site_control {

/// The verdict of a session as it develops. Any thread.
class VerdictHolder {
public:
    /// Borrows all three; `tracer` may be null.
    VerdictHolder(IVerdictCache& cache, const qor::String& url, qor::ITracer* tracer)
        : cache_(cache), url_(url), tracer_(tracer) {}

    Verdict Get() const;
    bool IsFinal() const;
    bool IsDeny() const;

    /// A final denial also goes into the cache, if it can.
    void Set(Verdict verdict);

    /// Takes the cache's verdict, if it has one.
    void SetFromCache();

    /// Leaves the categories sorted by id, each id once and with the reason it had first. The cache is not told.
    void MergeCategories(const CategoryVerdicts& more);

private:
    IVerdictCache& cache_;
    const qor::String& url_;
    qor::ITracer* const tracer_;

    mutable std::mutex lock_;
    Verdict verdict_;
};

}  // namespace wd::services::web_site_control
