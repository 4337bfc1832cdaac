#pragma once

#include <atomic>

namespace platform {

/// While it lives, the layer's calls that belong to `Interface` go to `replacement` instead of the system.
template <class Interface>
class Substitution {
public:
    explicit Substitution(Interface& replacement) : previous_(current_.exchange(&replacement)) {}
    ~Substitution() { current_ = previous_; }
    Substitution(const Substitution&) = delete;
    Substitution& operator=(const Substitution&) = delete;

    /// The replacement in force, or null.
    static Interface* Current() { return current_; }

private:
    static inline std::atomic<Interface*> current_ = nullptr;
    Interface* previous_;
};

}  // namespace platform
