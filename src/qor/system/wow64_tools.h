/*
 * Asks the platform whether a path exists; a failed query raises an exception instead of returning
 * false.
 */
#pragma once

#include <string_view>

#include "platform/files.h"
#include "qor/rtl/error_handling.h"

namespace qor::system {

inline bool FileExistsNoWow64Redirection(std::u16string_view path) {
    bool exists = false;
    CheckResult(ResultFromWin32Error(platform::FileExists(path, exists)));
    return exists;
}

}  // namespace qor::system
