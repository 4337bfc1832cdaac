#pragma once

#include "qor/interfaces.h"

// Varnel is the product's older settings framework. Its records cross the module's edge as they lie in memory, and
// whatever they own belongs to the framework's root object.

namespace varnel {

using qor::ResultCode;

/// The kind of a record.
using SerId = uint32_t;

class cSerializable;
class VarnelString;
struct DateTime;

enum class CodePage : int32_t { Utf16 = 1200, Utf8 = -14, Ansi = -12 };

struct IFieldHandler {
    virtual ResultCode InitFields(cSerializable* record, uint32_t flags) = 0;
    QOR_UNUSED_SLOT(1)
    virtual ResultCode ReleaseFields(cSerializable* record) = 0;

protected:
    ~IFieldHandler() = default;
};

struct RecordDescriptor {
    void* reserved[4] = {};
    IFieldHandler* fieldHandler = nullptr;
};

// clang-format off
struct IFramework {
    static constexpr uint32_t AllFields = 0xffffffff;

    QOR_UNUSED_SLOT(0) QOR_UNUSED_SLOT(1) QOR_UNUSED_SLOT(2) QOR_UNUSED_SLOT(3) QOR_UNUSED_SLOT(4)
    QOR_UNUSED_SLOT(5) QOR_UNUSED_SLOT(6) QOR_UNUSED_SLOT(7) QOR_UNUSED_SLOT(8) QOR_UNUSED_SLOT(9)
    QOR_UNUSED_SLOT(10) QOR_UNUSED_SLOT(11) QOR_UNUSED_SLOT(12) QOR_UNUSED_SLOT(13)

    /// The function stays valid for as long as the process lives.
    virtual ResultCode ImportFunction(void** function, uint32_t kind, uint32_t id, uint32_t reserved) = 0;

    QOR_UNUSED_SLOT(15) QOR_UNUSED_SLOT(16) QOR_UNUSED_SLOT(17) QOR_UNUSED_SLOT(18) QOR_UNUSED_SLOT(19)
    QOR_UNUSED_SLOT(20) QOR_UNUSED_SLOT(21) QOR_UNUSED_SLOT(22) QOR_UNUSED_SLOT(23) QOR_UNUSED_SLOT(24)
    QOR_UNUSED_SLOT(25) QOR_UNUSED_SLOT(26) QOR_UNUSED_SLOT(27) QOR_UNUSED_SLOT(28)

    virtual ResultCode FindDescriptor(RecordDescriptor** descriptor, SerId id) = 0;
    virtual ResultCode CreateRecord(SerId id, cSerializable** record) = 0;
    virtual ResultCode ReleaseRecord(cSerializable* record) = 0;

    QOR_UNUSED_SLOT(32) QOR_UNUSED_SLOT(33) QOR_UNUSED_SLOT(34) QOR_UNUSED_SLOT(35) QOR_UNUSED_SLOT(36)
    QOR_UNUSED_SLOT(37) QOR_UNUSED_SLOT(38) QOR_UNUSED_SLOT(39) QOR_UNUSED_SLOT(40) QOR_UNUSED_SLOT(41)
    QOR_UNUSED_SLOT(42) QOR_UNUSED_SLOT(43) QOR_UNUSED_SLOT(44) QOR_UNUSED_SLOT(45)

    /// A success means equal, and a failure different.
    virtual ResultCode CompareRecords(const cSerializable* a, const cSerializable* b, uint32_t fields,
                                      uint32_t reserved) = 0;

protected:
    ~IFramework() = default;
};

struct IMemory {
    QOR_UNUSED_SLOT(0) QOR_UNUSED_SLOT(1) QOR_UNUSED_SLOT(2) QOR_UNUSED_SLOT(3) QOR_UNUSED_SLOT(4)
    QOR_UNUSED_SLOT(5) QOR_UNUSED_SLOT(6) QOR_UNUSED_SLOT(7) QOR_UNUSED_SLOT(8) QOR_UNUSED_SLOT(9)
    QOR_UNUSED_SLOT(10) QOR_UNUSED_SLOT(11) QOR_UNUSED_SLOT(12) QOR_UNUSED_SLOT(13) QOR_UNUSED_SLOT(14)
    QOR_UNUSED_SLOT(15) QOR_UNUSED_SLOT(16) QOR_UNUSED_SLOT(17) QOR_UNUSED_SLOT(18) QOR_UNUSED_SLOT(19)
    QOR_UNUSED_SLOT(20) QOR_UNUSED_SLOT(21) QOR_UNUSED_SLOT(22) QOR_UNUSED_SLOT(23) QOR_UNUSED_SLOT(24)
    QOR_UNUSED_SLOT(25) QOR_UNUSED_SLOT(26) QOR_UNUSED_SLOT(27) QOR_UNUSED_SLOT(28) QOR_UNUSED_SLOT(29)
    QOR_UNUSED_SLOT(30) QOR_UNUSED_SLOT(31) QOR_UNUSED_SLOT(32) QOR_UNUSED_SLOT(33) QOR_UNUSED_SLOT(34)
    QOR_UNUSED_SLOT(35) QOR_UNUSED_SLOT(36) QOR_UNUSED_SLOT(37) QOR_UNUSED_SLOT(38) QOR_UNUSED_SLOT(39)
    QOR_UNUSED_SLOT(40) QOR_UNUSED_SLOT(41) QOR_UNUSED_SLOT(42) QOR_UNUSED_SLOT(43) QOR_UNUSED_SLOT(44)
    QOR_UNUSED_SLOT(45) QOR_UNUSED_SLOT(46) QOR_UNUSED_SLOT(47) QOR_UNUSED_SLOT(48) QOR_UNUSED_SLOT(49)
    QOR_UNUSED_SLOT(50) QOR_UNUSED_SLOT(51)

    virtual ResultCode Allocate(void** block, uint32_t bytes) = 0;

    /// `old` may be null. A failure leaves it as it was.
    virtual ResultCode Reallocate(void** block, void* old, uint32_t bytes) = 0;
    virtual ResultCode Free(void* block) = 0;

protected:
    ~IMemory() = default;
};
// clang-format on

struct VarnelRoot : IFramework, IMemory {};

struct IVarnelRootProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xef9425bb;

    /// The root is not counted: it outlives every record.
    virtual ResultCode GetRoot(VarnelRoot** root) = 0;
};

/// The root through which this binary's records get their memory. Null until it is first set. Any thread.
VarnelRoot* Root();
void SetRoot(VarnelRoot* root);

// The functions that the framework lends through `ImportFunction`. A `count` of `WholeString` reaches to the string's
// end, and a text of 0 `bytes` to its terminator.
namespace function {

inline constexpr uint32_t StringKind = 38;
inline constexpr uint32_t DateTimeKind = 5;
inline constexpr uint32_t WholeString = 0xffff;

struct SetString {
    static constexpr uint32_t kind = StringKind, id = 0x0a02700b;
    using Signature = ResultCode(VarnelString* string, uint32_t position, uint32_t count, const void* text,
                                 uint32_t bytes, CodePage codePage);
};

/// Reports the length in bytes, with the terminator; also when it answers `BufferTooSmall`.
struct ExportString {
    static constexpr uint32_t kind = StringKind, id = 0x10a92e27;
    static constexpr uint32_t Terminated = 0x10000;
    using Signature = ResultCode(void* buffer, uint32_t capacity, CodePage to, const void* text, uint32_t bytes,
                                 CodePage from, uint32_t flags, uint32_t* length);
};

/// A success means equal, and a failure different.
struct CompareString {
    static constexpr uint32_t kind = StringKind, id = 0xcb15477b;
    using Signature = ResultCode(const VarnelString* string, uint32_t position, uint32_t count, const void* text,
                                 uint32_t bytes, CodePage codePage, uint32_t flags, uint32_t reserved);
};

struct InitDateTime {
    static constexpr uint32_t kind = DateTimeKind, id = 0x3a5a2bbe;
    using Signature = ResultCode(DateTime* field);
};

}  // namespace function
}  // namespace varnel
