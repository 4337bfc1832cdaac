#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace qor {

/// Owns one reference to an object, or nothing.
template <class T>
class objptr_t {
public:
    objptr_t() = default;
    objptr_t(std::nullptr_t) noexcept {}

    /// Takes a reference of its own.
    objptr_t(T* object) noexcept : object_(object) {
        if (object_) object_->AddRef();
    }

    objptr_t(const objptr_t& other) noexcept : objptr_t(other.object_) {}
    objptr_t(objptr_t&& other) noexcept : object_(other.detach()) {}

    template <std::derived_from<T> Derived>
    objptr_t(const objptr_t<Derived>& other) noexcept : objptr_t(other.get()) {}

    template <std::derived_from<T> Derived>
    objptr_t(objptr_t<Derived>&& other) noexcept : object_(other.detach()) {}

    ~objptr_t() {
        if (object_) object_->Release();
    }

    objptr_t& operator=(objptr_t other) noexcept {
        swap(other);
        return *this;
    }

    /// Takes over a reference that the caller holds.
    static objptr_t adopt(T* object) noexcept {
        objptr_t owner;
        owner.object_ = object;
        return owner;
    }

    /// Gives the reference away: `*out = object.detach()`.
    [[nodiscard]] T* detach() noexcept { return std::exchange(object_, nullptr); }

    /// Empties the pointer and lends it as an out argument: `factory->Create(object.put())`.
    T** put() noexcept {
        reset();
        return &object_;
    }

    void reset() noexcept { objptr_t().swap(*this); }
    void swap(objptr_t& other) noexcept { std::swap(object_, other.object_); }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    friend bool operator==(const objptr_t&, const objptr_t&) = default;
    friend bool operator==(const objptr_t& a, const T* b) noexcept { return a.object_ == b; }

private:
    T* object_ = nullptr;
};

}  // namespace qor
