#include "qor/object.h"

namespace qor {
namespace {

std::atomic<int32_t> moduleLockCount = 0;

}  // namespace

detail::ObjectModuleAutoLock::ObjectModuleAutoLock() {
    moduleLockCount.fetch_add(1, std::memory_order_relaxed);
}

detail::ObjectModuleAutoLock::~ObjectModuleAutoLock() {
    moduleLockCount.fetch_sub(1, std::memory_order_release);
}

bool CanUnloadModule() {
    return moduleLockCount.load(std::memory_order_acquire) == 0;
}

ObjectRootEx::ObjectRootEx(IServiceLocator* locator)
    : allocator_(GetInterface<IAllocator>(locator)), tracer_(GetInterface<ITracer>(locator)), locator_(locator) {}

}  // namespace qor
