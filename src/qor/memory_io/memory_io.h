#pragma once

#include "qor/object.h"
#include "qor/types/string.h"

namespace qor {

/// A stream of bytes.
struct IIO : IObject {
    static constexpr InterfaceId iid = 0x0000000a;

    enum class Origin : uint32_t { Begin = 0, Current = 1, End = 2 };

    virtual ResultCode Read(void* buffer, uint32_t size, uint32_t* read) = 0;
    virtual ResultCode Write(const void* buffer, uint32_t size, uint32_t* written) = 0;

    /// The position stops at 0 but may lie past the end. `newPosition` may be null.
    virtual ResultCode Seek(Origin origin, int64_t offset, uint64_t* newPosition) = 0;
    virtual ResultCode GetPosition(uint64_t* position) = 0;
    virtual ResultCode GetSize(uint64_t* size) = 0;

    /// New bytes are zero.
    virtual ResultCode SetSize(uint64_t size) = 0;
    virtual ResultCode Flush() = 0;
};

namespace memory_io {

/// A stream over a string that grows as it is written to.
class MemoryIO : public SimpleObjectBase<IIO> {
public:
    ResultCode Read(void* buffer, uint32_t size, uint32_t* read) override;
    ResultCode Write(const void* buffer, uint32_t size, uint32_t* written) override;
    ResultCode Seek(Origin origin, int64_t offset, uint64_t* newPosition) override;
    ResultCode GetPosition(uint64_t* position) override;
    ResultCode GetSize(uint64_t* size) override;
    ResultCode SetSize(uint64_t size) override;
    ResultCode Flush() override { return result::Ok; }

    const String& Contents() const { return storage_; }

private:
    String storage_;
    uint64_t position_ = 0;
};

}  // namespace memory_io
}  // namespace qor
