#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace qor {

/// Many readers or one writer. A waiting writer goes before every reader that is not yet in, which the standard
/// library's lock does not promise. Not re-entrant.
class RwLock {
public:
    void LockRead();
    void LockWrite();

    /// Ends either kind of access.
    void Unlock();

    /// How many threads wait at this moment.
    uint32_t Waiting() const;

private:
    static constexpr int32_t Free = 0;
    static constexpr int32_t HeldByWriter = -1;

    // The thread that unlocks hands the lock over, so nobody can slip in before the woken threads run.
    mutable std::mutex mutex_;
    std::condition_variable readersAdmitted_;
    std::condition_variable writerAdmitted_;
    int32_t state_ = Free;  // or the number of readers
    uint32_t waitingReaders_ = 0;
    uint32_t waitingWriters_ = 0;
    uint64_t readerBatches_ = 0;
    bool handedToWriter_ = false;
};

namespace sync {

template <void (RwLock::*Lock)()>
class [[nodiscard]] RwLockGuard {
public:
    explicit RwLockGuard(RwLock& lock) : lock_(lock) { (lock_.*Lock)(); }
    RwLockGuard(const RwLockGuard&) = delete;
    RwLockGuard& operator=(const RwLockGuard&) = delete;
    ~RwLockGuard() { lock_.Unlock(); }

private:
    RwLock& lock_;
};

using ReadLockGuard = RwLockGuard<&RwLock::LockRead>;
using WriteLockGuard = RwLockGuard<&RwLock::LockWrite>;

}  // namespace sync
}  // namespace qor
