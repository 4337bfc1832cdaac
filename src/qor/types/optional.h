#pragma once

#include <optional>
#include <utility>

namespace qor {

/// An optional value that can cross an interface: the value, empty when absent, and then the flag.
template <class T>
class Optional {
public:
    Optional() = default;
    Optional(std::nullopt_t) {}
    Optional(T value) : value_(std::move(value)), engaged_(true) {}

    bool has_value() const { return engaged_; }
    explicit operator bool() const { return engaged_; }

    /// The empty value when there is none.
    const T& operator*() const { return value_; }
    const T* operator->() const { return &value_; }

    bool operator==(const Optional&) const = default;

private:
    T value_{};
    bool engaged_ = false;
};

}  // namespace qor
