#pragma once

#include <atomic>
#include <cstddef>

// Only the sanitizers' runtimes tell a program of every block of its heap, the C library's and `operator new`'s alike.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TUTELIX_HEAP_PEAK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TUTELIX_HEAP_PEAK 1
#endif
#endif

#ifdef TUTELIX_HEAP_PEAK
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onAllocated)(const volatile void* block, size_t size),
                                              void (*onFreed)(const volatile void* block));
size_t __sanitizer_get_allocated_size(const volatile void* block);
}
#endif

namespace tests {

/// The most bytes that the process held on its heap at once, beyond what it held when the watch began, while the watch
/// lives. One watch at a time, and one thread.
class HeapPeak {
public:
    /// Whether this build can tell; where it cannot, `Bytes` is 0.
    static constexpr bool IsAvailable() {
#ifdef TUTELIX_HEAP_PEAK
        return true;
#else
        return false;
#endif
    }

    HeapPeak() {
#ifdef TUTELIX_HEAP_PEAK
        // A runtime keeps a few hooks and no way to take one back, so the first watch installs them for all.
        [[maybe_unused]] static const int installed = __sanitizer_install_malloc_and_free_hooks(OnAllocated, OnFreed);
#endif
        held_ = 0;
        peak_ = 0;
        isWatching_ = true;
    }

    ~HeapPeak() { isWatching_ = false; }
    HeapPeak(const HeapPeak&) = delete;
    HeapPeak& operator=(const HeapPeak&) = delete;

    size_t Bytes() const { return peak_ > 0 ? static_cast<size_t>(peak_.load()) : 0; }

private:
#ifdef TUTELIX_HEAP_PEAK
    static void OnAllocated(const volatile void*, size_t size) {
        if (!isWatching_) return;
        const ptrdiff_t held = held_ += static_cast<ptrdiff_t>(size);
        if (held > peak_) peak_ = held;
    }

    static void OnFreed(const volatile void* block) {
        if (isWatching_) held_ -= static_cast<ptrdiff_t>(__sanitizer_get_allocated_size(block));
    }
#endif

    // What was freed while watching may have been held before, so the count may go below 0.
    static inline std::atomic<bool> isWatching_ = false;
    static inline std::atomic<ptrdiff_t> held_ = 0;
    static inline std::atomic<ptrdiff_t> peak_ = 0;
};

}  // namespace tests
