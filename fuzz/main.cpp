// tutelix-fuzz --target=NAME [libFuzzer's arguments], from the project's folder.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "fuzz/target.h"

namespace {

/// Never destroyed: at exit, the module's own statics may be gone before it.
fuzz::Target* target = nullptr;

}  // namespace

/// libFuzzer leaves alone the arguments that begin with two dashes.
extern "C" int LLVMFuzzerInitialize(int* count, char*** arguments) {
    for (const std::string_view argument : std::span(*arguments, *count)) {
        for (const auto& [name, make] : fuzz::Targets()) {
            if (argument == "--target=" + name) target = new fuzz::Target(make());
        }
    }
    if (target) return 0;

    std::fputs("Choose one of:\n", stderr);
    for (const auto& [name, make] : fuzz::Targets()) std::fprintf(stderr, "  --target=%s\n", name.c_str());
    std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (*target)(fuzz::Input({reinterpret_cast<const char*>(data), size}));
    return 0;
}
