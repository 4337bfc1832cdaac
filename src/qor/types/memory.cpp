#include "qor/types/memory.h"

#include <new>
#include <stdexcept>

#include "platform/memory.h"

namespace qor::detail {
namespace {

struct BadAllocation : std::bad_alloc {
    const char* what() const noexcept override { return "bad allocation"; }
};

}  // namespace

void ThrowBadAllocation() {
    throw BadAllocation();
}

void ThrowLengthError(const char* operation) {
    throw std::length_error(operation);
}

void ThrowOutOfRange(const char* operation) {
    throw std::out_of_range(operation);
}

void* AllocateMemory(IAllocator* allocator, size_t size) {
    void* block =
        allocator ? allocator->Allocate(static_cast<uint32_t>(size)) : platform::AllocateFromProcessHeap(size);
    if (!block) ThrowBadAllocation();
    return block;
}

void FreeMemory(IAllocator* allocator, void* block) noexcept {
    if (allocator) {
        allocator->Free(block);
    } else {
        platform::FreeToProcessHeap(block);
    }
}

}  // namespace qor::detail
