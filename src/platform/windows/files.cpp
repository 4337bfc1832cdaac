#include "platform/files.h"

#include "platform/windows/win32.h"

namespace platform {
namespace {

bool RunsUnderWow64() {
    const auto isWow64Process = FindInKernel32<BOOL WINAPI(HANDLE, BOOL*)>("IsWow64Process");
    BOOL answer = FALSE;
    return isWow64Process && isWow64Process(GetCurrentProcess(), &answer) && answer;
}

bool HasAttributes(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

Error FileExists(std::u16string_view path, bool& exists) {
    const std::wstring windowsPath = ToWindowsText(path);
    static const bool redirected = RunsUnderWow64();
    if (!redirected) {
        exists = HasAttributes(windowsPath);
        return error::None;
    }

    static const auto disable = FindInKernel32<BOOL WINAPI(void**)>("Wow64DisableWow64FsRedirection");
    static const auto revert = FindInKernel32<BOOL WINAPI(void*)>("Wow64RevertWow64FsRedirection");
    if (!disable || !revert) return ERROR_PROC_NOT_FOUND;

    void* previous = nullptr;
    if (!disable(&previous)) return LastError();
    exists = HasAttributes(windowsPath);
    revert(previous);
    return error::None;
}

Error SystemFolder(std::u16string& folder) {
    const UINT needed = GetSystemDirectoryW(nullptr, 0);  // with the terminator
    if (needed == 0) return LastError();
    std::wstring buffer(needed, L'\0');
    const UINT length = GetSystemDirectoryW(buffer.data(), needed);
    if (length == 0 || length >= needed) return LastError();
    folder.assign(buffer.begin(), buffer.begin() + length);
    return error::None;
}

}  // namespace platform
