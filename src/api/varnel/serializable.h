#pragma once

#include <array>

#include "api/varnel/root.h"
#include "qor/rtl/error_handling.h"

// Records are packed to 4 bytes on every target. So that no reference is ever misaligned, a 64-bit number is a pair of
// words, and a pointer inside a record is only read and written by value.
#pragma pack(push, 4)

namespace varnel {

/// A word of which only 1 is true.
struct Bool {
    Bool& operator=(bool value) {
        word = value;
        return *this;
    }
    operator bool() const { return word == 1; }

    uint32_t word = 0;
};

struct Uint64 {
    constexpr Uint64(uint64_t value = 0) : low(static_cast<uint32_t>(value)), high(value >> 32) {}
    constexpr operator uint64_t() const { return uint64_t{high} << 32 | low; }

    uint32_t low;
    uint32_t high;
};

/// In units of 10 ns since the year 1.
struct DateTime {
    Uint64 count;
};

/// A stretch of a record that the module neither reads nor writes.
template <size_t Count>
using Opaque = std::array<uint8_t, Count>;

/// The base of all records. Its header word belongs to the record, and is never copied.
class cSerializable {
public:
    static constexpr SerId serId = 0xffffffff;
    static constexpr auto WrongTypeStrict = ResultCode(0x800000c0);

    cSerializable() = default;
    cSerializable(const cSerializable&) noexcept {}
    cSerializable& operator=(const cSerializable&) noexcept { return *this; }

    virtual SerId getSerId() const { return serId; }
    virtual bool isBasedOn(SerId id) const { return id == serId; }

    /// `InvalidType`, or `WrongTypeStrict` when `strict`, for a source of another kind. When memory runs out, the
    /// failure is returned and the record is partly copied.
    virtual ResultCode assign(const cSerializable& /*source*/, bool /*strict*/, bool /*checkOnly*/) {
        return qor::result::InvalidType;
    }
    virtual ResultCode copyTo(cSerializable& target, bool strict) const { return target.assign(*this, strict, false); }
    virtual uint32_t size() const { return sizeof(cSerializable); }

    // The numbered operations are the framework's to call. No record has anything to do in them.
    virtual ResultCode Slot5() { return qor::result::Ok; }
    virtual void Slot6() {}

    /// Has the framework give every field its default.
    virtual ResultCode reset();
    virtual void Slot8() {}
    virtual void Slot9() {}
    virtual ResultCode Slot10() { return qor::result::Ok; }
    virtual ResultCode Slot11() { return qor::result::Ok; }

    uint32_t header = 1;

protected:
    ~cSerializable() = default;
};

/// Gives `Self` the operations of a record. Its fields copy themselves, and raise when memory runs out.
template <class Self, SerId Id, class Base = cSerializable>
class Record : public Base {
public:
    static constexpr SerId serId = Id;

    SerId getSerId() const override { return Id; }
    bool isBasedOn(SerId id) const override { return id == Id || cSerializable::isBasedOn(id); }
    uint32_t size() const override { return sizeof(Self); }

    ResultCode assign(const cSerializable& source, bool strict, bool checkOnly) override {
        if (!source.isBasedOn(Id)) return strict ? cSerializable::WrongTypeStrict : qor::result::InvalidType;
        if (checkOnly) return qor::result::Ok;
        return qor::Boundary(nullptr, [&] { static_cast<Self&>(*this) = static_cast<const Self&>(source); });
    }
};

}  // namespace varnel

#pragma pack(pop)
