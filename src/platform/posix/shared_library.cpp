#include "platform/shared_library.h"

#include <filesystem>
#include <stdexcept>

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) throw std::runtime_error(dlerror());
}

SharedLibrary::~SharedLibrary() {
    dlclose(handle_);
}

void* SharedLibrary::FindSymbol(const char* name) const {
    return dlsym(handle_, name);
}

bool SharedLibrary::IsLoaded(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

std::string SharedLibrary::BesideProgram(const std::string& stem) {
    return std::filesystem::read_symlink("/proc/self/exe").replace_filename(stem + ".so");
}

}  // namespace platform
