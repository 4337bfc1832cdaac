#pragma once

#include <compare>
#include <concepts>
#include <string_view>

#include "qor/interfaces.h"
#include "qor/objptr.h"

namespace qor::types {

/// Text that can cross an interface: it keeps the allocator that its memory came from (null is the process heap).
/// Short texts lie inside the object. To search one, use `view()`.
template <class Char>
class basic_string_t {
public:
    using value_type = Char;
    using view_type = std::basic_string_view<Char>;
    using iterator = Char*;
    using const_iterator = const Char*;

    static constexpr size_t npos = view_type::npos;

    basic_string_t() noexcept { inline_[0] = 0; }
    explicit basic_string_t(view_type text, IAllocator* allocator = nullptr);

    /// A null pointer is the empty text.
    basic_string_t(const Char* text, IAllocator* allocator = nullptr) : basic_string_t(ViewOf(text), allocator) {}

    basic_string_t(const basic_string_t& other) : basic_string_t(other.view(), other.get_allocator()) {}
    basic_string_t(basic_string_t&& other) noexcept;
    ~basic_string_t();

    /// Both take over the allocator of `other`.
    basic_string_t& operator=(const basic_string_t& other);
    basic_string_t& operator=(basic_string_t&& other) noexcept;

    basic_string_t& operator=(view_type text) { return assign(text); }
    basic_string_t& operator=(const Char* text) { return assign(ViewOf(text)); }

    view_type view() const noexcept { return {data_, size_}; }
    operator view_type() const noexcept { return view(); }
    const Char* c_str() const noexcept { return data_; }
    const Char* data() const noexcept { return data_; }
    Char* data() noexcept { return data_; }
    size_t size() const noexcept { return size_; }
    size_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    IAllocator* get_allocator() const noexcept { return allocator_.get(); }

    /// The longest text whose bytes, with the terminator, an allocator can be asked for.
    static constexpr size_t max_size() noexcept { return UINT32_MAX / sizeof(Char) - 1; }

    iterator begin() noexcept { return data_; }
    iterator end() noexcept { return data_ + size_; }
    const_iterator begin() const noexcept { return data_; }
    const_iterator end() const noexcept { return data_ + size_; }
    Char& operator[](size_t index) noexcept { return data_[index]; }
    const Char& operator[](size_t index) const noexcept { return data_[index]; }

    size_t find(view_type text, size_t pos = 0) const noexcept { return view().find(text, pos); }

    // The text handed to any of these may be a piece of this string. One that throws changes nothing.
    basic_string_t& assign(view_type text) { return replace(0, size_, text); }
    basic_string_t& append(view_type text);
    basic_string_t& operator+=(view_type text) { return append(text); }
    basic_string_t& insert(size_t pos, view_type text);
    basic_string_t& erase(size_t pos, size_t count = npos);
    basic_string_t& replace(size_t pos, size_t count, view_type text);
    void push_back(Char character) { append({&character, 1}); }
    void resize(size_t size, Char fill = 0);
    void clear() noexcept { SetSize(0); }
    void swap(basic_string_t& other) noexcept;

    /// Makes room for `count` more characters.
    void reserve_extra(size_t count);

    /// -1, 0 or 1. Narrow characters compare as signed bytes, wide ones as unsigned units.
    int compare(view_type other) const noexcept;

    template <std::convertible_to<view_type> Text>
    bool operator==(const Text& other) const noexcept {
        return view() == ViewOf(other);
    }

    template <std::convertible_to<view_type> Text>
    std::strong_ordering operator<=>(const Text& other) const noexcept {
        return compare(ViewOf(other)) <=> 0;
    }

    friend basic_string_t operator+(basic_string_t left, view_type right) { return std::move(left.append(right)); }

private:
    static constexpr uint32_t InlineCapacity = 16 / sizeof(Char) - 1;

    static view_type ViewOf(const Char* text) noexcept { return text ? view_type(text) : view_type(); }
    static view_type ViewOf(view_type text) noexcept { return text; }

    void SetSize(size_t size) noexcept {
        size_ = static_cast<uint32_t>(size);
        data_[size_] = 0;
    }

    size_t CapacityForExtra(size_t count, const char* operation) const;
    void Rebuild(size_t capacity, view_type head, view_type middle, view_type tail);
    void TakeCharacters(basic_string_t& other) noexcept;
    void FreeBuffer() noexcept;

    Char* data_ = inline_;
    uint32_t size_ = 0;
    uint32_t capacity_ = InlineCapacity;
    objptr_t<IAllocator> allocator_;
    Char inline_[InlineCapacity + 1];
};

extern template class basic_string_t<char>;
extern template class basic_string_t<char16_t>;

}  // namespace qor::types

namespace qor {

using String = types::basic_string_t<char>;
using WString = types::basic_string_t<char16_t>;

static_assert(sizeof(void*) != 4 || (sizeof(String) == 32 && sizeof(WString) == 32));

}  // namespace qor

template <class Char>
struct std::hash<qor::types::basic_string_t<Char>> : std::hash<std::basic_string_view<Char>> {};
