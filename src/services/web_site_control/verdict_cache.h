#pragma once

#include <map>
#include <mutex>

#include "api/web_site_control/verdict.h"
#include "qor/interfaces.h"
#include "qor/types/string.h"

namespace wd::services::web_site_control {

/// Verdicts by the exact text of their URL. Any thread.
class IVerdictCache {
public:
    virtual ~IVerdictCache() = default;

    /// A URL that is there already keeps its first verdict.
    virtual void Add(const qor::String& url, const Verdict& verdict) = 0;

    /// Leaves `verdict` alone when the URL is not there.
    virtual bool Find(const qor::String& url, Verdict& verdict) = 0;
    virtual void Clear() = 0;

    /// `Add`s where the verdict is already known: the verdict stands whatever becomes of its entry, so a failure to
    /// add it is only traced, at `tracer`, which may be null.
    void Remember(const qor::String& url, const Verdict& verdict, qor::ITracer* tracer) noexcept;
};

/// When full, forgets the entry that has been unused for longest. A size of 0 holds one entry.
class VerdictCache final : public IVerdictCache {
public:
    explicit VerdictCache(uint32_t maxSize) : maxSize_(maxSize) {}

    void Add(const qor::String& url, const Verdict& verdict) override;
    bool Find(const qor::String& url, Verdict& verdict) override;
    void Clear() override;

private:
    struct Entry {
        uint64_t lastUse;  ///< The system's tick count.
        Verdict verdict;
    };

    /// The entry of `url`, now marked as used; or null.
    const Entry* Use(const qor::String& url);
    void EvictOldest();

    const uint32_t maxSize_;

    std::mutex lock_;
    std::map<qor::String, Entry> entries_;
};

class DummyVerdictCache final : public IVerdictCache {
public:
    void Add(const qor::String&, const Verdict&) override {}
    bool Find(const qor::String&, Verdict&) override { return false; }
    void Clear() override {}
};

}  // namespace wd::services::web_site_control
