#pragma once

// What the processor can do beyond the instructions that the build assumes.

namespace wd::services::key_word_control {

/// Whether the processor and the system have AVX2: never off x86. Asked once.
bool HasAvx2();

}  // namespace wd::services::key_word_control
