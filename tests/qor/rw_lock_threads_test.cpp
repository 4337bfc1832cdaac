/*
 * Runs readers and writers in threads of their own against one lock, checking who is let in first
 * and that no reader meets a partial write.
 */
#include <thread>

#include <gtest/gtest.h>

#include "qor/system/sync/rw_lock.h"

namespace qor {
namespace {

TEST(RwLock, WaitingWritersGoBeforeNewReaders) {
    RwLock lock;
    int writes = 0;
    std::atomic<int> readersInside = 0;
    // Declared last, so that the threads are joined before the lock and the counters they use go
    // away.
    std::vector<std::jthread> threads;
    // Returns only once the lock counts the new thread as waiting, which makes the order of the
    // calls the order of the queue.
    const auto startWaiting = [&](auto access) {
        threads.emplace_back(access);
        while (lock.Waiting() < threads.size()) std::this_thread::yield();
    };
    const auto write = [&] {
        const sync::WriteLockGuard guard(lock);
        ++writes;
    };
    const auto read = [&] {
        const sync::ReadLockGuard guard(lock);
        EXPECT_EQ(writes, 2);
        for (++readersInside; readersInside < 3;) std::this_thread::yield();  // all three are let in together
    };

    lock.LockRead();
    startWaiting(write);
    startWaiting(read);
    startWaiting(read);
    startWaiting(write);
    startWaiting(read);
    lock.Unlock();
}

TEST(RwLock, AReaderNeverSeesHalfAWrite) {
    RwLock lock;
    int first = 0, second = 0;
    const auto work = [&] {
        for (int round = 0; round < 2000; ++round) {
            if (round % 10 == 0) {
                const sync::WriteLockGuard guard(lock);
                second = ++first;
            }
            const sync::ReadLockGuard guard(lock);
            ASSERT_EQ(first, second);
        }
    };
    { const std::jthread a(work), b(work), c(work), d(work); }
    // Four threads write in every tenth of 2000 rounds: 4 * 200 = 800.
    EXPECT_EQ(first, 800);
}

}  // namespace
}  // namespace qor
