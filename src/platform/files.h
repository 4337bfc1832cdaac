#pragma once

#include <string_view>

#include "platform/error.h"

namespace platform {

/// Looks at the real file system, past the folders that a 32-bit process is shown on 64-bit Windows.
/// Fails only when that redirection cannot be switched off; a file that cannot be examined does not exist.
Error FileExists(std::u16string_view path, bool& exists);

}  // namespace platform
