#pragma once

#include <cstddef>
#include <string>

#include "api/module.h"

namespace tests {

/// The library itself, loaded at run time as the product loads it, so that its code lies apart from the host's and
/// the tests'. It stays loaded until the program ends.
const wd::ModuleExports& LoadedModule();

/// The test program replaces the global `operator new`. Of the requests that it sees, it counts those that the loaded
/// library makes, whether from its own code or through the C++ runtime, and can refuse one of them with
/// `std::bad_alloc`. The host's requests, even those made while the library calls it, are neither counted nor refused.
/// Any thread.
class ModuleAllocations {
public:
    /// Counts from 0, and refuses the `failing`-th request (none for 0), while it lives.
    explicit ModuleAllocations(size_t failing = 0);
    ~ModuleAllocations();
    ModuleAllocations(const ModuleAllocations&) = delete;
    ModuleAllocations& operator=(const ModuleAllocations&) = delete;

    /// The requests counted so far, the refused one among them.
    size_t Requests() const;
};

/// While it lives, every request of `operator new` that this thread makes is refused, the host's and the test's too:
/// the memory is gone, not only the library's share of it.
class NoMemory {
public:
    NoMemory();
    ~NoMemory();
    NoMemory(const NoMemory&) = delete;
    NoMemory& operator=(const NoMemory&) = delete;
};

}  // namespace tests
