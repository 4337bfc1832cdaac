/*
 * Admits threads by handover: `Unlock` sets the state on behalf of those it wakes, so a woken
 * thread returns without touching `state_`. A waiting writer goes first; otherwise all waiting
 * readers enter as one batch.
 */
#include "qor/system/sync/rw_lock.h"

#include <utility>

namespace qor {

void RwLock::LockRead() {
    std::unique_lock guard(mutex_);
    if (state_ != HeldByWriter && waitingWriters_ == 0) {
        ++state_;
        return;
    }
    ++waitingReaders_;
    // A reader that began waiting at batch 4 leaves once the count differs, however late it wakes;
    // a spurious wakeup still sees 4.
    readersAdmitted_.wait(guard, [this, batch = readerBatches_] { return readerBatches_ != batch; });
}

void RwLock::LockWrite() {
    std::unique_lock guard(mutex_);
    if (state_ == Free) {
        state_ = HeldByWriter;
        return;
    }
    ++waitingWriters_;
    // Taking the flag also clears it, so one handover admits one writer.
    writerAdmitted_.wait(guard, [this] { return std::exchange(handedToWriter_, false); });
}

void RwLock::Unlock() {
    const std::lock_guard guard(mutex_);
    state_ = state_ == HeldByWriter ? Free : state_ - 1;
    if (state_ != Free) return;

    if (waitingWriters_ > 0) {
        --waitingWriters_;
        state_ = HeldByWriter;
        handedToWriter_ = true;
        writerAdmitted_.notify_one();
    } else if (waitingReaders_ > 0) {
        state_ = static_cast<int32_t>(std::exchange(waitingReaders_, 0));
        ++readerBatches_;
        readersAdmitted_.notify_all();
    }
}

uint32_t RwLock::Waiting() const {
    const std::lock_guard guard(mutex_);
    return waitingReaders_ + waitingWriters_;
}

}  // namespace qor
