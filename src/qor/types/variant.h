#pragma once

#include <new>
#include <type_traits>

#include "qor/serialization/holder.h"
#include "qor/types/string.h"
#include "qor/types/vector.h"

namespace qor::types {

/// The kinds of value that Tutelix looks into or must release. The other tags up to `vtSerObj`, and the references,
/// mark plain bits that it only copies.
enum VariantType : uint32_t {
    vtEmpty = 0,
    vtUInt32 = 9,
    vtObject = 13,
    vtString8 = 14,
    vtString16 = 15,
    vtSerObj = 17,
    vtBytes = 0x1007,
    vtReference = 0x4000,  ///< Added to a tag: a pointer to such a value, which is not owned.
};

template <class T>
inline constexpr VariantType VariantTypeOf = vtEmpty;
template <>
inline constexpr VariantType VariantTypeOf<uint32_t> = vtUInt32;
template <>
inline constexpr VariantType VariantTypeOf<objptr_t<IObject>> = vtObject;
template <>
inline constexpr VariantType VariantTypeOf<String> = vtString8;
template <>
inline constexpr VariantType VariantTypeOf<WString> = vtString16;
template <>
inline constexpr VariantType VariantTypeOf<SerObjValue> = vtSerObj;
template <>
inline constexpr VariantType VariantTypeOf<Bytes> = vtBytes;

template <class T>
concept VariantValue = VariantTypeOf<T> != vtEmpty;

/// A tagged value. One that cannot be assigned leaves the holder as it was, or empty.
class variant_t {
public:
    variant_t() = default;

    template <VariantValue T>
    explicit variant_t(const T& value) {
        Assign(value);
    }

    /// The copy of a value with an unknown tag is empty.
    variant_t(const variant_t& other) { Assign(other); }
    variant_t(variant_t&& other) noexcept;
    ~variant_t() { Clear(); }

    variant_t& operator=(const variant_t& other) {
        Assign(other);
        return *this;
    }

    void Clear() noexcept;

    /// A value with an unknown tag changes nothing.
    void Assign(const variant_t& other);

    template <VariantValue T>
    void Assign(const T& value) {
        if (type_ == VariantTypeOf<T>) {
            As<T>() = value;
            return;
        }
        Clear();
        new (storage_) T(value);
        type_ = VariantTypeOf<T>;
    }

    VariantType type() const { return type_; }

    /// Null when the value is of another kind.
    template <VariantValue T>
    const T* get_if() const {
        return type_ == VariantTypeOf<T> ? &As<T>() : nullptr;
    }

private:
    template <class T>
    T& As() const {
        return *std::launder(reinterpret_cast<T*>(const_cast<std::byte*>(storage_)));
    }

    template <class Visitor>
    bool VisitOwned(Visitor visitor) const;
    void AssignBits(const variant_t& other) noexcept;

    VariantType type_ = vtEmpty;
    alignas(8) std::byte storage_[sizeof(WString)] = {};
};

static_assert(sizeof(void*) != 4 || sizeof(variant_t) == 40);

}  // namespace qor::types
