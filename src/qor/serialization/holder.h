#pragma once

#include "qor/objptr.h"
#include "qor/serialization/descriptor.h"

namespace qor {

/// Shows a serializer somebody else's record.
struct SerObjRef {
    void* object = nullptr;
    const SerObjDescriptor* descriptor = nullptr;
    objptr_t<IAllocator> allocator;
};

/// Owns a record of any described type, or nothing.
class SerObjValue {
public:
    SerObjValue() = default;
    SerObjValue(const SerObjValue& other) { *this = other; }
    SerObjValue(SerObjValue&& other) noexcept;
    ~SerObjValue() { DestroyObject(); }

    /// Keeps the allocator it has, if it has one.
    SerObjValue& operator=(const SerObjValue& other);

    /// Holds a copy of `source`, made in memory from `allocator`. Throws `std::bad_alloc`, changing nothing, when
    /// there is no allocator or no memory.
    void Reset(const void* source, const SerObjDescriptor* descriptor, IAllocator* allocator);

    const void* object() const { return object_; }
    const SerObjDescriptor* descriptor() const { return descriptor_; }

private:
    void DestroyObject() noexcept;

    void* object_ = nullptr;
    const SerObjDescriptor* descriptor_ = nullptr;
    objptr_t<IAllocator> allocator_;
};

/// The form in which a record is handed to a service of the host.
struct SerObjHolder : SerObjValue {
    uint32_t reserved = 0;
};

static_assert(sizeof(void*) != 4 || sizeof(SerObjHolder) == 16);

}  // namespace qor
