#pragma once

#include <cstdint>

#include "qor/interfaces.h"

// What the host needs to walk a record without knowing its type. All of it is constant, and laid out as the host
// expects it. `qor/serialization/describe.h` writes it for a record.

namespace qor {

struct SerObjDescriptor;

/// The life cycle of one type of record.
class SerObjDescriptorHelper {
public:
    /// Builds a copy of `source` at `place`, or the default value when `source` is null. Ignores a null `place`.
    virtual void Construct(void* place, const void* source) const = 0;

    /// The same in memory from `allocator`; null when there is none.
    virtual void* Create(const void* source, IAllocator* allocator) const = 0;

    /// Leaves the memory to the caller.
    virtual void Destroy(void* object) const = 0;
    virtual void Assign(const void* source, void* destination) const = 0;
    virtual bool UnusedSlot4() const { return false; }

protected:
    ~SerObjDescriptorHelper() = default;
};

/// Access to one type of vector. A null pointer or an index past the end gives `InvalidArgument`.
class SerVectorHelper {
public:
    virtual ResultCode Resize(void* vector, uint32_t count) const = 0;
    virtual ResultCode GetSize(const void* vector, uint32_t* count) const = 0;
    virtual ResultCode GetElement(void* vector, uint32_t index, void** element) const = 0;

    /// `NotFound` and null when the elements are not records.
    virtual ResultCode GetElementDescriptor(const SerObjDescriptor** descriptor) const = 0;
    virtual ResultCode GetElementSize(uint32_t* size) const = 0;

protected:
    ~SerVectorHelper() = default;
};

namespace ser_flags {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t Vector = 0x2000;
inline constexpr uint32_t NestedRecord = 0x20010000;
inline constexpr uint32_t BaseRecord = 0x20040080;  ///< In the type reference of a record that others build on.
inline constexpr uint32_t EndOfTable = 0xffffffff;
}  // namespace ser_flags

/// Leads from a field to the type of the record nested in it.
struct SerObjTypeRef {
    uint32_t kind = 2;
    uint32_t reserved1 = 0;
    uint32_t flags = 0;
    uint32_t reserved2 = 0;
    uint32_t size = 0;
    uint32_t reserved3 = 0;
    const SerObjDescriptor* const* descriptor = nullptr;
    uint32_t reserved4 = 0;
};

/// The default value ends a table of fields.
struct SerFieldDescriptor {
    uint32_t type = 0;  ///< A type code or a record's type id; for a vector, that of its elements.
    const char* name = nullptr;
    uint32_t flags = ser_flags::EndOfTable;
    uint32_t offset = 0;
    uint32_t size = 0;  ///< 0 for a nested record.
    uint32_t reserved1[2] = {};
    const void* helper = nullptr;  ///< A `SerVectorHelper` for a vector, a `SerObjTypeRef` for a nested record.
    uint32_t reserved2 = 0;
};

struct SerObjDescriptor {
    uint32_t typeId;
    const char* name;
    uint32_t size;
    const SerFieldDescriptor* fields;
    const SerObjDescriptorHelper* impl;
};

static_assert(sizeof(void*) != 4 ||
              (sizeof(SerObjTypeRef) == 32 && sizeof(SerFieldDescriptor) == 36 && sizeof(SerObjDescriptor) == 20));

}  // namespace qor
