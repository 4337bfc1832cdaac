#include "platform/shared_library.h"

#include <stdexcept>

#include "platform/unicode.h"
#include "platform/windows/win32.h"

namespace platform {
namespace {

std::wstring Widen(std::string_view path) {
    std::u16string wide(path.size(), u'\0');
    return ToWindowsText({wide.data(), DecodeUtf8(path, wide.data())});
}

}  // namespace

SharedLibrary::SharedLibrary(const std::string& path) : handle_(LoadLibraryW(Widen(path).c_str())) {
    if (handle_) return;
    const Error error = LastError();
    throw std::runtime_error(path + ": cannot be loaded, error " + std::to_string(error));
}

SharedLibrary::~SharedLibrary() {
    FreeLibrary(static_cast<HMODULE>(handle_));
}

void* SharedLibrary::FindSymbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

bool SharedLibrary::IsLoaded(const std::string& path) {
    return GetModuleHandleW(Widen(path).c_str()) != nullptr;
}

std::string SharedLibrary::BesideProgram(const std::string& stem) {
    wchar_t buffer[MAX_PATH];
    const std::u16string program(buffer, buffer + GetModuleFileNameW(nullptr, buffer, MAX_PATH));
    std::string path(Utf8Length(program), '\0');
    EncodeUtf8(program, path.data());
    return path.substr(0, path.rfind('\\') + 1) + stem + ".dll";
}

}  // namespace platform
