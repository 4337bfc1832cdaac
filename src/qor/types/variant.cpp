#include "qor/types/variant.h"

#include <algorithm>
#include <memory>

namespace qor::types {
namespace {

bool IsKnown(VariantType type) {
    const uint32_t kind = type & ~vtReference;
    return kind <= vtSerObj || kind == vtBytes;
}

}  // namespace

/// Shows `visitor` the value if it owns something, and tells whether it does.
template <class Visitor>
bool variant_t::VisitOwned(Visitor visitor) const {
    switch (type_) {
        case vtObject: visitor(As<objptr_t<IObject>>()); return true;
        case vtString8: visitor(As<String>()); return true;
        case vtString16: visitor(As<WString>()); return true;
        case vtSerObj: visitor(As<SerObjValue>()); return true;
        case vtBytes: visitor(As<Bytes>()); return true;
        default: return false;
    }
}

variant_t::variant_t(variant_t&& other) noexcept {
    const bool moved = other.VisitOwned([&]<class T>(T& value) {
        new (storage_) T(std::move(value));
        type_ = other.type_;
    });
    if (!moved) AssignBits(other);
}

void variant_t::Clear() noexcept {
    VisitOwned([](auto& value) { std::destroy_at(&value); });
    type_ = vtEmpty;
    std::ranges::fill(storage_, std::byte{});
}

void variant_t::Assign(const variant_t& other) {
    if (this == &other) return;
    if (!other.VisitOwned([this](const auto& value) { Assign(value); })) AssignBits(other);
}

void variant_t::AssignBits(const variant_t& other) noexcept {
    if (!IsKnown(other.type_)) return;
    Clear();
    std::copy_n(other.storage_, sizeof(uint64_t), storage_);
    type_ = other.type_;
}

}  // namespace qor::types
