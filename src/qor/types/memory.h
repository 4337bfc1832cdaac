#pragma once

#include <cstddef>

#include "qor/interfaces.h"

namespace qor::detail {

/// Raised when an allocator has no memory to give; a `std::bad_alloc` that reads the same with every compiler.
[[noreturn]] void ThrowBadAllocation();
[[noreturn]] void ThrowLengthError(const char* operation);
[[noreturn]] void ThrowOutOfRange(const char* operation);

/// From `allocator`, or from the process heap when that is null. Never returns null.
void* AllocateMemory(IAllocator* allocator, size_t size);
void FreeMemory(IAllocator* allocator, void* block) noexcept;

/// Twice `current`, but no less than `needed` and no more than `limit`.
constexpr size_t GrownCapacity(size_t current, size_t needed, size_t limit) {
    const size_t doubled = current > limit / 2 ? limit : 2 * current;
    return doubled > needed ? doubled : needed;
}

/// A block that goes back to its allocator unless somebody takes it.
class ScopedMemory {
public:
    ScopedMemory(IAllocator* allocator, size_t size) : allocator_(allocator), block_(AllocateMemory(allocator, size)) {}
    ScopedMemory(const ScopedMemory&) = delete;
    ScopedMemory& operator=(const ScopedMemory&) = delete;
    ~ScopedMemory() {
        if (block_) FreeMemory(allocator_, block_);
    }

    void* get() const { return block_; }
    void release() { block_ = nullptr; }

private:
    IAllocator* allocator_;
    void* block_;
};

}  // namespace qor::detail
