#pragma once

#include <array>

#include "host/core/service.h"

namespace host {

/// Counts what it gives out, and can be told to fail.
class Allocator : public Service<qor::IAllocator> {
public:
    void* Allocate(uint32_t size) override { return Reallocate(nullptr, size); }
    void Free(void* block) override;

    /// Like `realloc`.
    void* Reallocate(void* old, uint32_t size);

    /// Refuses one request: the next one for 1, the one after it for 2, and so on.
    void FailRequest(size_t number) { untilFailure_ = static_cast<ptrdiff_t>(number); }

    size_t Requests() const { return Sum(&Counts::requests); }
    size_t BlocksHeld() const { return Sum(&Counts::blocksHeld); }

private:
    /// Threads count apart, so that they do not queue for one cache line. Only the sums mean anything.
    struct Counts {
        std::atomic<size_t> requests = 0;
        std::atomic<size_t> blocksHeld = 0;
        std::byte distance[112];
    };

    Counts& OwnCounts();
    size_t Sum(std::atomic<size_t> Counts::*count) const;

    std::array<Counts, 16> counts_;
    std::atomic<ptrdiff_t> untilFailure_ = 0;
};

}  // namespace host
