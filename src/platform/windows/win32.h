#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/error.h"

namespace platform {

/// The error of the call that has just failed; a failure even when that call recorded none.
inline Error LastError() {
    const DWORD last = GetLastError();
    return last != ERROR_SUCCESS ? last : error::GeneralFailure;
}

/// An entry that not every version of Windows has; null where it is missing.
template <class Function>
Function* FindInKernel32(const char* name) {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    return kernel32 ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(kernel32, name))) : nullptr;
}

inline std::wstring ToWindowsText(std::u16string_view text) {
    return {text.begin(), text.end()};
}

}  // namespace platform
