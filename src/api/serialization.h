#pragma once

#include "qor/memory_io/memory_io.h"
#include "qor/serialization/holder.h"

// The host's services that write records: as JSON, and into the store that keeps the task's context.

namespace wd {

struct ISerObjDescriptorRegistry : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xfe7da4e6;

    virtual qor::ResultCode GetDescriptor(uint32_t typeId, const qor::SerObjDescriptor** descriptor) = 0;
};

/// What the values mean is the host's affair.
struct JsonWriterOptions {
    uint32_t first = 4;
    uint32_t second = 2;
    uint8_t third = 1;
    uint8_t fourth = 0;
};

struct IJsonWriter : qor::IObject {
    QOR_UNUSED_SLOT(3)
    QOR_UNUSED_SLOT(4)
    QOR_UNUSED_SLOT(5)
    QOR_UNUSED_SLOT(6)
    QOR_UNUSED_SLOT(7)
    QOR_UNUSED_SLOT(8)
    QOR_UNUSED_SLOT(9)
    QOR_UNUSED_SLOT(10)
    QOR_UNUSED_SLOT(11)
    QOR_UNUSED_SLOT(12)
    QOR_UNUSED_SLOT(13)
    QOR_UNUSED_SLOT(14)

    /// Only now is the whole text in the stream.
    virtual qor::ResultCode Finish() = 0;
};

struct IJsonWriterFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x2d52630a;

    virtual qor::ResultCode CreateWriter(qor::IIO* stream, const JsonWriterOptions* options, IJsonWriter** writer) = 0;
};

struct IJsonSerializer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x7cc64bff;

    virtual qor::ResultCode Serialize(const qor::SerObjRef* object, IJsonWriter* writer, uint32_t reserved1,
                                      uint32_t reserved2) = 0;
};

/// Named entries. Changes last only once they are committed.
struct IPersistentStore : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x0eecd30a;

    QOR_UNUSED_SLOT(3)
    virtual qor::ResultCode DeleteEntry(const char* name) = 0;
    QOR_UNUSED_SLOT(5)
    QOR_UNUSED_SLOT(6)
    QOR_UNUSED_SLOT(7)
    virtual qor::ResultCode GetEntryCount(uint32_t* count) = 0;

    /// With a null `buffer`, gives only the length, the terminator included.
    virtual qor::ResultCode GetEntryName(uint32_t index, char* buffer, uint32_t* length) = 0;
    QOR_UNUSED_SLOT(10)
    QOR_UNUSED_SLOT(11)
    QOR_UNUSED_SLOT(12)
    QOR_UNUSED_SLOT(13)
    QOR_UNUSED_SLOT(14)
    virtual qor::ResultCode Commit() = 0;
};

struct IStoreSerializer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x16fb48d6;

    virtual qor::ResultCode Write(qor::SerObjRef* object, IPersistentStore* store) = 0;
    QOR_UNUSED_SLOT(4)

    /// `FileNotFound` when the store holds no such record.
    virtual qor::ResultCode Read(qor::SerObjRef* object, IPersistentStore* store) = 0;
};

}  // namespace wd
