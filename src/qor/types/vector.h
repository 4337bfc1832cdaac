#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>

#include "qor/objptr.h"
#include "qor/types/memory.h"

namespace qor::types {

/// An array that can cross an interface: it keeps the allocator that its memory came from (null is the process heap).
/// An operation that throws changes nothing, and what is appended may be an element of the vector itself.
template <class T>
class vector_t {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    vector_t() = default;
    explicit vector_t(IAllocator* allocator) noexcept : allocator_(allocator) {}

    template <std::forward_iterator Iterator>
    vector_t(Iterator first, Iterator last, IAllocator* allocator = nullptr) : vector_t(allocator) {
        const size_t count = std::distance(first, last);
        if (count > max_size()) detail::ThrowLengthError("construct");
        append(first, last);
    }

    vector_t(std::initializer_list<T> values) : vector_t(values.begin(), values.end()) {}
    vector_t(const vector_t& other) : vector_t(other.begin(), other.end(), other.get_allocator()) {}

    vector_t(vector_t&& other) noexcept : allocator_(other.allocator_) { SwapElements(other); }

    ~vector_t() { FreeBuffer(); }

    /// Takes over the allocator of `other`.
    vector_t& operator=(vector_t other) noexcept {
        swap(other);
        return *this;
    }

    iterator begin() noexcept { return begin_; }
    iterator end() noexcept { return end_; }
    const_iterator begin() const noexcept { return begin_; }
    const_iterator end() const noexcept { return end_; }
    T* data() noexcept { return begin_; }
    const T* data() const noexcept { return begin_; }
    T& operator[](size_t index) noexcept { return begin_[index]; }
    const T& operator[](size_t index) const noexcept { return begin_[index]; }
    T& front() noexcept { return *begin_; }
    const T& front() const noexcept { return *begin_; }
    T& back() noexcept { return end_[-1]; }
    const T& back() const noexcept { return end_[-1]; }

    size_t size() const noexcept { return end_ - begin_; }
    size_t capacity() const noexcept { return capacityEnd_ - begin_; }
    bool empty() const noexcept { return begin_ == end_; }
    IAllocator* get_allocator() const noexcept { return allocator_.get(); }

    /// The most elements whose bytes an allocator can be asked for.
    static constexpr size_t max_size() noexcept { return UINT32_MAX / sizeof(T); }

    void reserve(size_t count) {
        if (count <= capacity()) return;
        if (count > max_size()) detail::ThrowLengthError("vector::reserve");
        Relocate(count, 0, [](T*) {});
    }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        Extend(1, [&](T* place) { std::construct_at(place, std::forward<Args>(args)...); });
        return back();
    }

    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    template <std::forward_iterator Iterator>
    void append(Iterator first, Iterator last) {
        Extend(std::distance(first, last), [&](T* place) { std::uninitialized_copy(first, last, place); });
    }

    template <std::forward_iterator Iterator>
    iterator insert(const_iterator position, Iterator first, Iterator last) {
        const size_t index = position - begin_, oldSize = size(), count = std::distance(first, last);
        if (count > max_size() - oldSize) detail::ThrowLengthError("vector::insert");
        append(first, last);
        std::rotate(begin_ + index, begin_ + oldSize, end_);
        return begin_ + index;
    }

    /// New elements are value-initialised.
    void resize(size_t count) {
        if (count <= size()) return Truncate(begin_ + count);
        const size_t extra = count - size();
        Extend(extra, [&](T* place) { std::uninitialized_value_construct_n(place, extra); });
    }

    iterator erase(const_iterator first, const_iterator last) {
        const iterator gap = begin_ + (first - begin_);
        if (first != last) Truncate(std::move(gap + (last - first), end_, gap));
        return gap;
    }

    iterator erase(const_iterator position) { return erase(position, position + 1); }
    void clear() noexcept { Truncate(begin_); }

    void swap(vector_t& other) noexcept {
        SwapElements(other);
        allocator_.swap(other.allocator_);
    }

    friend bool operator==(const vector_t& a, const vector_t& b)
        requires std::equality_comparable<T>
    {
        return std::ranges::equal(a, b);
    }

    friend auto operator<=>(const vector_t& a, const vector_t& b)
        requires std::three_way_comparable<T>
    {
        return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    /// Has `build` construct `count` elements behind the last one.
    template <class Build>
    void Extend(size_t count, Build build) {
        if (count == 0) return;
        if (count <= static_cast<size_t>(capacityEnd_ - end_)) {
            build(end_);
            end_ += count;
            return;
        }
        if (count > max_size() - size()) detail::ThrowLengthError("vector::append");
        Relocate(detail::GrownCapacity(size(), size() + count, max_size()), count, build);
    }

    /// The new elements are built before the old ones move, as they may be copies of those.
    template <class Build>
    void Relocate(size_t newCapacity, size_t count, Build build) {
        static_assert(std::is_nothrow_move_constructible_v<T>);
        detail::ScopedMemory memory(get_allocator(), newCapacity * sizeof(T));
        T* const buffer = static_cast<T*>(memory.get());
        build(buffer + size());
        T* const newEnd = std::uninitialized_move(begin_, end_, buffer) + count;
        memory.release();

        FreeBuffer();
        begin_ = buffer;
        end_ = newEnd;
        capacityEnd_ = buffer + newCapacity;
    }

    void Truncate(T* newEnd) noexcept { std::destroy(newEnd, std::exchange(end_, newEnd)); }

    void FreeBuffer() noexcept {
        clear();
        if (begin_) detail::FreeMemory(get_allocator(), begin_);
    }

    void SwapElements(vector_t& other) noexcept {
        std::swap(begin_, other.begin_);
        std::swap(end_, other.end_);
        std::swap(capacityEnd_, other.capacityEnd_);
    }

    T* begin_ = nullptr;
    T* end_ = nullptr;
    T* capacityEnd_ = nullptr;
    objptr_t<IAllocator> allocator_;
};

/// Returns how many elements were removed.
template <class T, class Predicate>
size_t erase_if(vector_t<T>& values, Predicate predicate) {
    const size_t oldSize = values.size();
    values.erase(std::remove_if(values.begin(), values.end(), predicate), values.end());
    return oldSize - values.size();
}

}  // namespace qor::types

namespace qor {

template <class T>
using Vector = types::vector_t<T>;

using Bytes = Vector<uint8_t>;

static_assert(sizeof(Bytes) == 4 * sizeof(void*));

}  // namespace qor
