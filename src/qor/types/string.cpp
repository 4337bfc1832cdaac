#include "qor/types/string.h"

#include <algorithm>
#include <functional>

#include "qor/types/memory.h"

namespace qor::types {

template <class Char>
basic_string_t<Char>::basic_string_t(view_type text, IAllocator* allocator) : allocator_(allocator) {
    if (text.size() > max_size()) detail::ThrowLengthError("qor::basic_string_t constructor");
    inline_[0] = 0;
    append(text);
}

template <class Char>
basic_string_t<Char>::basic_string_t(basic_string_t&& other) noexcept : allocator_(other.allocator_) {
    TakeCharacters(other);
}

template <class Char>
basic_string_t<Char>::~basic_string_t() {
    FreeBuffer();
}

template <class Char>
basic_string_t<Char>& basic_string_t<Char>::operator=(const basic_string_t& other) {
    if (this == &other) return *this;
    return allocator_ == other.allocator_ ? assign(other) : *this = basic_string_t(other);
}

template <class Char>
basic_string_t<Char>& basic_string_t<Char>::operator=(basic_string_t&& other) noexcept {
    if (this == &other) return *this;
    FreeBuffer();
    allocator_ = other.allocator_;
    TakeCharacters(other);
    return *this;
}

template <class Char>
basic_string_t<Char>& basic_string_t<Char>::append(view_type text) {
    if (text.size() > capacity_ - size_) {
        Rebuild(CapacityForExtra(text.size(), "qor::basic_string_t::reserve_extra()"), view(), text, {});
    } else {
        std::ranges::copy(text, end());
        SetSize(size_ + text.size());
    }
    return *this;
}

template <class Char>
basic_string_t<Char>& basic_string_t<Char>::insert(size_t pos, view_type text) {
    if (pos > size_) detail::ThrowOutOfRange("qor::basic_string_t::insert");
    if (text.size() > max_size() - size_) detail::ThrowLengthError("qor::basic_string_t::insert");
    return replace(pos, 0, text);
}

template <class Char>
basic_string_t<Char>& basic_string_t<Char>::erase(size_t pos, size_t count) {
    if (pos > size_) detail::ThrowOutOfRange("qor::basic_string_t::erase_impl");
    return replace(pos, count, {});
}

template <class Char>
basic_string_t<Char>& basic_string_t<Char>::replace(size_t pos, size_t count, view_type text) {
    if (pos > size_) detail::ThrowOutOfRange("qor::basic_string_t::replace");
    count = std::min(count, size_ - pos);
    const view_type tail = view().substr(pos + count);

    if (text.size() > count && text.size() - count > capacity_ - size_) {
        const size_t capacity = CapacityForExtra(text.size() - count, "qor::basic_string_t::resize_extra_at");
        Rebuild(capacity, view().substr(0, pos), text, tail);
        return *this;
    }

    const bool isOwnText = std::less_equal()(data_, text.data()) && std::less()(text.data(), end());
    if (isOwnText) return replace(pos, count, basic_string_t(text, get_allocator()));

    std::char_traits<Char>::move(data_ + pos + text.size(), tail.data(), tail.size());
    std::ranges::copy(text, data_ + pos);
    SetSize(pos + text.size() + tail.size());
    return *this;
}

template <class Char>
void basic_string_t<Char>::resize(size_t size, Char fill) {
    if (size > size_) {
        reserve_extra(size - size_);
        std::fill(end(), data_ + size, fill);
    }
    SetSize(size);
}

template <class Char>
void basic_string_t<Char>::swap(basic_string_t& other) noexcept {
    std::swap(*this, other);
}

template <class Char>
void basic_string_t<Char>::reserve_extra(size_t count) {
    if (count <= capacity_ - size_) return;
    Rebuild(CapacityForExtra(count, "qor::basic_string_t::reserve_extra()"), view(), {}, {});
}

template <class Char>
int basic_string_t<Char>::compare(view_type other) const noexcept {
    using Unit = std::conditional_t<sizeof(Char) == 1, signed char, Char>;
    const auto [mine, theirs] = std::ranges::mismatch(*this, other);
    if (mine != end() && theirs != other.end()) return static_cast<Unit>(*mine) < static_cast<Unit>(*theirs) ? -1 : 1;
    return (mine != end()) - (theirs != other.end());
}

template <class Char>
size_t basic_string_t<Char>::CapacityForExtra(size_t count, const char* operation) const {
    if (count > max_size() - size_) detail::ThrowLengthError(operation);
    return detail::GrownCapacity(capacity_, size_ + count, max_size());
}

/// Moves to a new buffer that holds the three pieces. The old one goes last, as the pieces may lie in it.
template <class Char>
void basic_string_t<Char>::Rebuild(size_t capacity, view_type head, view_type middle, view_type tail) {
    auto* const buffer = static_cast<Char*>(detail::AllocateMemory(get_allocator(), (capacity + 1) * sizeof(Char)));
    Char* out = buffer;
    for (view_type piece : {head, middle, tail}) out = std::ranges::copy(piece, out).out;
    FreeBuffer();
    data_ = buffer;
    capacity_ = static_cast<uint32_t>(capacity);
    SetSize(out - buffer);
}

template <class Char>
void basic_string_t<Char>::TakeCharacters(basic_string_t& other) noexcept {
    size_ = other.size_;
    capacity_ = std::exchange(other.capacity_, InlineCapacity);
    if (other.data_ == other.inline_) {
        data_ = inline_;
        std::copy_n(other.inline_, size_ + 1, inline_);
    } else {
        data_ = std::exchange(other.data_, other.inline_);
    }
    other.SetSize(0);
}

template <class Char>
void basic_string_t<Char>::FreeBuffer() noexcept {
    if (data_ != inline_) detail::FreeMemory(get_allocator(), data_);
}

template class basic_string_t<char>;
template class basic_string_t<char16_t>;

}  // namespace qor::types
