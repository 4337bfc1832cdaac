/*
 * Copies, moves and destroys a record through its descriptor's `impl`, keeping object, descriptor
 * and allocator together so that memory returns to the allocator it came from.
 */
#include "qor/serialization/holder.h"

#include "qor/types/memory.h"

namespace qor {

SerObjValue::SerObjValue(SerObjValue&& other) noexcept
    : object_(std::exchange(other.object_, nullptr)), descriptor_(other.descriptor_), allocator_(other.allocator_) {}

SerObjValue& SerObjValue::operator=(const SerObjValue& other) {
    if (other.object_) {
        Reset(other.object_, other.descriptor_, allocator_ ? allocator_.get() : other.allocator_.get());
    } else {
        DestroyObject();
    }
    return *this;
}

void SerObjValue::Reset(const void* source, const SerObjDescriptor* descriptor, IAllocator* allocator) {
    void* const copy = allocator ? descriptor->impl->Create(source, allocator) : nullptr;
    if (!copy) detail::ThrowBadAllocation();
    // The copy already exists, so a failure has changed nothing and `source` may be the record
    // held here. The old descriptor and allocator are still needed for this call.
    DestroyObject();
    object_ = copy;
    descriptor_ = descriptor;
    allocator_ = allocator;
}

void SerObjValue::DestroyObject() noexcept {
    if (!object_) return;
    descriptor_->impl->Destroy(object_);
    allocator_->Free(std::exchange(object_, nullptr));
}

}  // namespace qor
