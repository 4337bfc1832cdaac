#pragma once

#include <cstdint>

namespace platform {

/// A cheap, small number that tends to differ between threads that run at the same time. It may change at any moment.
uint32_t ConcurrencyHint() noexcept;

}  // namespace platform
