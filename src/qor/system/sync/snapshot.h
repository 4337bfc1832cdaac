#pragma once

#include <memory>
#include <mutex>

namespace qor::sync {

/// An immutable value that many threads read and one now and then replaces. A reader keeps the version it got for as
/// long as it likes, with no lock held.
template <class T>
class Snapshot {
public:
    explicit Snapshot(T initial = {}) : current_(std::make_shared<const T>(std::move(initial))) {}

    std::shared_ptr<const T> Get() const {
        const std::lock_guard guard(currentLock_);
        return current_;
    }

    void Set(T value) {
        auto version = std::make_shared<const T>(std::move(value));
        const std::lock_guard writing(writerLock_);
        Exchange(version);
    }

    /// Has `change` edit a copy, which then becomes the current version. Changes run one at a time.
    template <class Change>
    void Update(Change change) {
        std::shared_ptr<const T> version;
        const std::lock_guard writing(writerLock_);
        T copy = *Get();
        change(copy);
        version = std::make_shared<const T>(std::move(copy));
        Exchange(version);
    }

private:
    /// Leaves the old version to the caller, to be destroyed outside the locks.
    void Exchange(std::shared_ptr<const T>& version) {
        const std::lock_guard guard(currentLock_);
        current_.swap(version);
    }

    std::mutex writerLock_;
    mutable std::mutex currentLock_;
    std::shared_ptr<const T> current_;
};

}  // namespace qor::sync
