#pragma once

#include <cstdlib>

#include "host/core/service.h"

namespace host {

/// Counts what it gives out, and can be told to fail.
class Allocator : public Service<qor::IAllocator> {
public:
    void* Allocate(uint32_t size) override { return Reallocate(nullptr, size); }

    /// Like `realloc`.
    void* Reallocate(void* old, uint32_t size) {
        if (++requests_ == failingRequest_) return nullptr;
        const bool isNew = old == nullptr;
        void* const block = isNew ? std::malloc(size) : std::realloc(old, size);
        if (block && isNew) ++blocksHeld_;
        return block;
    }

    void Free(void* block) override {
        --blocksHeld_;
        std::free(block);
    }

    /// Refuses one request: the next one for 1, the one after it for 2, and so on.
    void FailRequest(size_t number) { failingRequest_ = requests_ + number; }

    size_t Requests() const { return requests_; }
    size_t BlocksHeld() const { return blocksHeld_; }

private:
    std::atomic<size_t> requests_ = 0;
    std::atomic<size_t> blocksHeld_ = 0;
    std::atomic<size_t> failingRequest_ = 0;
};

}  // namespace host
