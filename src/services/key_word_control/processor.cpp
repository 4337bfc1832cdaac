#include "services/key_word_control/processor.h"

namespace wd::services::key_word_control {

bool HasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool hasAvx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return hasAvx2;
#else
    return false;
#endif
}

}  // namespace wd::services::key_word_control
