#pragma once

#include <cstddef>

namespace platform {

/// The heap that every library of the process shares: a block may be freed by another library than made it.
void* AllocateFromProcessHeap(size_t size) noexcept;
void FreeToProcessHeap(void* block) noexcept;

}  // namespace platform
