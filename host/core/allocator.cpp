/*
 * Wraps the C heap, counting requests and held blocks per thread slot, and refuses one request on
 * demand.
 */
#include "host/core/allocator.h"

#include <cstdlib>

namespace host {

void* Allocator::Reallocate(void* old, uint32_t size) {
    Counts& counts = OwnCounts();
    ++counts.requests;
    // Set to 2, the first request lowers it to 1 and passes; the second reaches 0 and gets null.
    if (untilFailure_ > 0 && --untilFailure_ == 0) return nullptr;
    const bool isNew = old == nullptr;
    void* const block = isNew ? std::malloc(size) : std::realloc(old, size);
    if (block && isNew) ++counts.blocksHeld;
    return block;
}

void Allocator::Free(void* block) {
    // Another thread may have allocated the block, so this slot can wrap below zero; the unsigned
    // sum still comes out right.
    --OwnCounts().blocksHeld;
    std::free(block);
}

Allocator::Counts& Allocator::OwnCounts() {
    return counts_[detail::ThreadNumber() % counts_.size()];
}

size_t Allocator::Sum(std::atomic<size_t> Counts::*count) const {
    size_t sum = 0;
    for (const Counts& counts : counts_) sum += counts.*count;
    return sum;
}

}  // namespace host
