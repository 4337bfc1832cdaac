#pragma once

#include <cstddef>
#include <new>

#include "qor/rtl/error_handling.h"
#include "qor/serialization/descriptor.h"
#include "qor/types/string.h"
#include "qor/types/vector.h"

// A record describes itself to the host like this:
//
//     struct Rating {
//         static constexpr uint32_t serTypeId = 0xc23c8f41;
//         static const qor::SerObjDescriptor descriptor;
//         uint32_t color = 255;
//     };
//
//     constexpr qor::SerFieldDescriptor RatingFields[] = {QOR_SER_FIELD(Rating, color), {}};
//     constinit const qor::SerObjDescriptor Rating::descriptor = qor::DescribeRecord<Rating>("Rating", RatingFields);
//
// A record whose type reference needs other flags than `ser_flags::NestedRecord` names them as `serTypeRefFlags`.

#define QOR_SER_FIELD(Record, member) ::qor::DescribeField<decltype(Record::member)>(#member, offsetof(Record, member))

namespace qor {

template <class T>
concept DescribedRecord = requires { T::descriptor; };

/// Where type references and vector helpers find a descriptor. Null for a type that is no record.
template <class T>
inline constexpr const SerObjDescriptor* SerObjDescriptorPtr = nullptr;
template <DescribedRecord T>
inline constexpr const SerObjDescriptor* SerObjDescriptorPtr<T> = &T::descriptor;

template <class T>
class SerObjDescriptorImpl final : public SerObjDescriptorHelper {
public:
    void Construct(void* place, const void* source) const override {
        if (place) source ? new (place) T(*static_cast<const T*>(source)) : new (place) T();
    }

    void* Create(const void* source, IAllocator* allocator) const override {
        void* const place = allocator->Allocate(sizeof(T));
        try {
            Construct(place, source);
        } catch (...) {
            allocator->Free(place);
            throw;
        }
        return place;
    }

    void Destroy(void* object) const override { static_cast<T*>(object)->~T(); }

    void Assign(const void* source, void* destination) const override {
        *static_cast<T*>(destination) = *static_cast<const T*>(source);
    }
};

template <class Element>
class SerVectorHelperImpl final : public SerVectorHelper {
public:
    ResultCode Resize(void* vector, uint32_t count) const override {
        if (!vector) return result::InvalidArgument;
        return Boundary(nullptr, [&] { static_cast<Elements*>(vector)->resize(count); });
    }

    ResultCode GetSize(const void* vector, uint32_t* count) const override {
        if (!vector || !count) return result::InvalidArgument;
        *count = static_cast<uint32_t>(static_cast<const Elements*>(vector)->size());
        return result::Ok;
    }

    ResultCode GetElement(void* vector, uint32_t index, void** element) const override {
        auto* const elements = static_cast<Elements*>(vector);
        if (!elements || !element || index >= elements->size()) return result::InvalidArgument;
        *element = &(*elements)[index];
        return result::Ok;
    }

    ResultCode GetElementDescriptor(const SerObjDescriptor** descriptor) const override {
        if (!descriptor) return result::InvalidArgument;
        *descriptor = SerObjDescriptorPtr<Element>;
        return DescribedRecord<Element> ? result::Ok : result::NotFound;
    }

    ResultCode GetElementSize(uint32_t* size) const override {
        if (!size) return result::InvalidArgument;
        *size = sizeof(Element);
        return result::Ok;
    }

private:
    using Elements = Vector<Element>;
};

/// The helper of a type that is no vector.
class NoSerVectorHelperImpl final : public SerVectorHelper {
public:
    ResultCode Resize(void*, uint32_t) const override { return result::NotSupported; }
    ResultCode GetSize(const void*, uint32_t*) const override { return result::NotSupported; }
    ResultCode GetElement(void*, uint32_t, void**) const override { return result::NotSupported; }
    ResultCode GetElementDescriptor(const SerObjDescriptor**) const override { return result::NotSupported; }
    ResultCode GetElementSize(uint32_t*) const override { return result::NotSupported; }
};

namespace detail {

template <class T>
constexpr uint32_t SerTypeCode() {
    if constexpr (std::same_as<T, uint8_t>)
        return 0x0f;
    else if constexpr (std::same_as<T, uint16_t>)
        return 0x11;
    else if constexpr (std::same_as<T, uint32_t>)
        return 0x12;
    else if constexpr (std::same_as<T, uint64_t>)
        return 0x13;
    else if constexpr (std::same_as<T, String>)
        return 0x21;
    else if constexpr (std::same_as<T, bool>)
        return 0x26;
    else if constexpr (std::same_as<T, WString>)
        return 0x40;
    else
        return T::serTypeId;
}

template <class T>
constexpr uint32_t SerTypeRefFlags() {
    if constexpr (requires { T::serTypeRefFlags; }) return T::serTypeRefFlags;
    return ser_flags::NestedRecord;
}

template <class T>
inline constexpr SerObjTypeRef TypeRef{
    .flags = SerTypeRefFlags<T>(), .size = sizeof(T), .descriptor = &SerObjDescriptorPtr<T>};

template <class T>
inline constexpr SerObjDescriptorImpl<T> RecordHelper;

template <class Element>
inline constexpr SerVectorHelperImpl<Element> VectorHelper;

template <class T>
concept VectorField = std::same_as<T, Vector<typename T::value_type>>;

}  // namespace detail

template <class T>
constexpr SerFieldDescriptor DescribeField(const char* name, uint32_t offset) {
    SerFieldDescriptor field{.name = name, .flags = ser_flags::None, .offset = offset, .size = sizeof(T)};
    if constexpr (detail::VectorField<T>) {
        field.type = detail::SerTypeCode<typename T::value_type>();
        field.flags = ser_flags::Vector;
        field.helper = static_cast<const SerVectorHelper*>(&detail::VectorHelper<typename T::value_type>);
    } else {
        field.type = detail::SerTypeCode<T>();
    }
    if constexpr (DescribedRecord<T>) {
        field.flags = ser_flags::NestedRecord;
        field.size = 0;
        field.helper = &detail::TypeRef<T>;
    }
    return field;
}

template <class T>
constexpr SerObjDescriptor DescribeRecord(const char* name, const SerFieldDescriptor* fields) {
    return {T::serTypeId, name, sizeof(T), fields, &detail::RecordHelper<T>};
}

}  // namespace qor
