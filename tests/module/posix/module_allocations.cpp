#include "tests/module/posix/module_allocations.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>

#include <dlfcn.h>
#include <link.h>
#include <unwind.h>

#include "platform/shared_library.h"

// The program's `operator new` comes first in the dynamic linker's search, before the sanitizer's and the C++
// runtime's, so the library's calls reach it too. It passes each request on to the next definition in that search,
// which keeps the sanitizer's bookkeeping, and its `operator delete`, as they are.

namespace tests {
namespace {

/// The executable segments of one loaded object.
struct Code {
    static constexpr size_t Most = 4;

    bool Contains(uintptr_t address) const {
        for (size_t segment = 0; segment < count; ++segment) {
            if (address >= begin[segment] && address < end[segment]) return true;
        }
        return false;
    }

    uintptr_t begin[Most] = {}, end[Most] = {};
    size_t count = 0;
};

/// Finds the code of the loaded object whose file name contains `name`, or that holds `address`.
Code FindCode(std::string_view name, const void* address = nullptr) {
    struct Search {
        std::string_view name;
        uintptr_t address;
        Code found;
    } search{name, reinterpret_cast<uintptr_t>(address), {}};
    dl_iterate_phdr(
        [](dl_phdr_info* object, size_t, void* context) {
            Search& search = *static_cast<Search*>(context);
            Code code;
            for (size_t header = 0; header < object->dlpi_phnum; ++header) {
                const ElfW(Phdr)& segment = object->dlpi_phdr[header];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X) || code.count == Code::Most) continue;
                code.begin[code.count] = object->dlpi_addr + segment.p_vaddr;
                code.end[code.count++] = object->dlpi_addr + segment.p_vaddr + segment.p_memsz;
            }
            const bool isNamed =
                !search.name.empty() && std::string_view(object->dlpi_name).find(search.name) != std::string_view::npos;
            if (!isNamed && !(search.address && code.Contains(search.address))) return 0;
            search.found = code;
            return 1;
        },
        &search);
    return search.found;
}

/// What the replaced `operator new` reads. It is written before counting starts.
struct Watch {
    Code module;
    Code runtime;
    std::atomic<bool> isCounting = false;
    std::atomic<size_t> requests = 0;
    std::atomic<size_t> failing = 0;
};

Watch watch;

/// Whether the code at `caller` works for the library: its own, or the C++ runtime's on its behalf.
bool IsForModule(uintptr_t caller) {
    if (watch.module.Contains(caller)) return true;
    if (!watch.runtime.Contains(caller)) return false;
    // The first frame outside the runtime, below the frames of this function and of the unwinder, tells.
    struct Walk {
        bool inRuntime = false;
        bool isModule = false;
    } walk;
    _Unwind_Backtrace(
        [](_Unwind_Context* context, void* state) {
            Walk& walk = *static_cast<Walk*>(state);
            const uintptr_t address = _Unwind_GetIP(context);
            if (watch.runtime.Contains(address)) {
                walk.inRuntime = true;
                return _URC_NO_REASON;
            }
            if (!walk.inRuntime) return _URC_NO_REASON;
            walk.isModule = watch.module.Contains(address);
            return _URC_END_OF_STACK;
        },
        &walk);
    return walk.isModule;
}

/// Set while a request is passed on, so that a definition that calls another form is counted once.
thread_local bool isPassingOn = false;

thread_local bool isOutOfMemory = false;

/// Whether to refuse a request made from `caller`.
bool Refuses(const void* caller) {
    if (isOutOfMemory) return true;
    if (isPassingOn || !watch.isCounting.load(std::memory_order_acquire) ||
        !IsForModule(reinterpret_cast<uintptr_t>(caller))) {
        return false;
    }
    return watch.requests.fetch_add(1) + 1 == watch.failing;
}

/// The definition that comes after the program's in the dynamic linker's search.
template <class Function>
Function* Next(const char* name) {
    static_assert(std::is_same_v<size_t, unsigned long>, "the names are those of this size");
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

/// Counts a request from `caller`, then refuses it with null, or passes it on to `next`.
template <class... Args>
void* Request(const void* caller, void* (*next)(Args...), Args... args) {
    if (Refuses(caller)) return nullptr;
    isPassingOn = true;
    void* const block = next(args...);
    isPassingOn = false;
    return block;
}

void* Required(void* block) {
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

const wd::ModuleExports& LoadedModule() {
    static const platform::SharedLibrary library(platform::SharedLibrary::BesideProgram("tutelix"));
    static const wd::ModuleExports exports{
        .getObjectFactory = library.Find<qor::ResultCode(qor::IServiceLocator*, qor::ClassId, qor::IObjectFactory**)>(
            "qorGetObjectFactory"),
        .canUnloadModule = library.Find<qor::ResultCode()>("qorCanUnloadModule"),
        .lastReferenceReleased = library.Find<uint32_t()>("LastReferenceReleased")};
    return exports;
}

ModuleAllocations::ModuleAllocations(size_t failing) {
    watch.module = FindCode({}, reinterpret_cast<const void*>(LoadedModule().getObjectFactory));
    watch.runtime = FindCode("libstdc++");
    watch.requests = 0;
    watch.failing = failing;
    watch.isCounting.store(true, std::memory_order_release);
}

ModuleAllocations::~ModuleAllocations() {
    watch.isCounting = false;
}

size_t ModuleAllocations::Requests() const {
    return watch.requests;
}

NoMemory::NoMemory() {
    isOutOfMemory = true;
}

NoMemory::~NoMemory() {
    isOutOfMemory = false;
}

}  // namespace tests

// The whole family, so that no form of the library's requests goes past the count.

using Plain = void*(size_t);
using Aligned = void*(size_t, std::align_val_t);
using NoThrow = void*(size_t, const std::nothrow_t&);

void* operator new(size_t size) {
    static Plain* const next = tests::Next<Plain>("_Znwm");
    return tests::Required(tests::Request(__builtin_return_address(0), next, size));
}

void* operator new[](size_t size) {
    static Plain* const next = tests::Next<Plain>("_Znam");
    return tests::Required(tests::Request(__builtin_return_address(0), next, size));
}

void* operator new(size_t size, std::align_val_t alignment) {
    static Aligned* const next = tests::Next<Aligned>("_ZnwmSt11align_val_t");
    return tests::Required(tests::Request(__builtin_return_address(0), next, size, alignment));
}

void* operator new[](size_t size, std::align_val_t alignment) {
    static Aligned* const next = tests::Next<Aligned>("_ZnamSt11align_val_t");
    return tests::Required(tests::Request(__builtin_return_address(0), next, size, alignment));
}

void* operator new(size_t size, const std::nothrow_t& tag) noexcept {
    static NoThrow* const next = tests::Next<NoThrow>("_ZnwmRKSt9nothrow_t");
    return tests::Request<size_t, const std::nothrow_t&>(__builtin_return_address(0), next, size, tag);
}

void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    static NoThrow* const next = tests::Next<NoThrow>("_ZnamRKSt9nothrow_t");
    return tests::Request<size_t, const std::nothrow_t&>(__builtin_return_address(0), next, size, tag);
}
