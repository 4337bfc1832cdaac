#pragma once

#include <mutex>

namespace qor::sync {

/// Re-entrant. As a member it is usually `mutable`, and stands before the members that it guards.
using CriticalSection = std::recursive_mutex;

class [[nodiscard]] LockGuard {
public:
    explicit LockGuard(CriticalSection& section) : lock_(section) {}

    /// Leaves before the end of the scope.
    void Unlock() { lock_.unlock(); }

private:
    std::unique_lock<CriticalSection> lock_;
};

}  // namespace qor::sync
