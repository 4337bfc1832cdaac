#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace platform {

/// Looks at the real file system, past the folders that a 32-bit process is shown on 64-bit Windows.
/// Fails only when that redirection cannot be switched off; a file that cannot be examined does not exist.
Error FileExists(std::u16string_view path, bool& exists);

/// The folder of the system's own programs, which only the system may change. Not supported off Windows.
Error SystemFolder(std::u16string& folder);

/// The Windows path of `name` in `folder`. None unless the folder is absolute ("C:\dir" or "\\server\share"): a
/// relative path would have the system search for the file, and find whatever has been put there under that name.
std::optional<std::u16string> PathInFolder(std::u16string_view folder, std::u16string_view name);

}  // namespace platform
