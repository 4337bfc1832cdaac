#pragma once

#include <cstdint>

namespace platform {

/// UTC, in ticks of 100 ns since 1601.
uint64_t SystemTime();

/// Milliseconds since the system started.
uint64_t TickCount();

/// What a `Substitution` puts in the place of the two functions above.
class IClock {
public:
    virtual uint64_t SystemTime() = 0;
    virtual uint64_t TickCount() = 0;

protected:
    ~IClock() = default;
};

namespace native {
uint64_t SystemTime();
uint64_t TickCount();
}  // namespace native

}  // namespace platform
