#include "qor/object.h"

#include "platform/thread.h"

namespace qor {
namespace {

/// A request makes dozens of objects, so with one counter all threads would queue for its cache line. Instead they
/// count in several places, and only upwards; the live objects are the difference of the sums.
struct alignas(64) ObjectCounts {
    std::atomic<uint32_t> created = 0;
    std::atomic<uint32_t> destroyed = 0;
};

ObjectCounts objectCounts[32];

ObjectCounts& NearestCounts() {
    return objectCounts[platform::ConcurrencyHint() % std::size(objectCounts)];
}

uint32_t Sum(std::atomic<uint32_t> ObjectCounts::*count) {
    uint32_t sum = 0;
    for (const ObjectCounts& counts : objectCounts) sum += counts.*count;
    return sum;
}

}  // namespace

detail::ObjectModuleAutoLock::ObjectModuleAutoLock() {
    ++NearestCounts().created;
}

detail::ObjectModuleAutoLock::~ObjectModuleAutoLock() {
    ++NearestCounts().destroyed;
}

bool CanUnloadModule() {
    // In this order, whatever other threads do meanwhile can only make it seem that more objects live.
    const uint32_t destroyed = Sum(&ObjectCounts::destroyed);
    return Sum(&ObjectCounts::created) == destroyed;
}

ObjectRootEx::ObjectRootEx(IServiceLocator* locator)
    : allocator_(GetInterface<IAllocator>(locator)), tracer_(GetInterface<ITracer>(locator)), locator_(locator) {}

}  // namespace qor
