#pragma once

#include <string>

namespace platform {

/// A library loaded at run time, for as long as this object lives.
class SharedLibrary {
public:
    /// Throws `std::runtime_error` when the file cannot be loaded.
    explicit SharedLibrary(const std::string& path);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// Null when the library does not export `name`.
    template <class Function>
    Function* Find(const char* name) const {
        return reinterpret_cast<Function*>(FindSymbol(name));
    }

    static bool IsLoaded(const std::string& path);

    /// The path of the library called `stem` in the running program's folder.
    static std::string BesideProgram(const std::string& stem);

private:
    void* FindSymbol(const char* name) const;

    void* handle_;
};

}  // namespace platform
