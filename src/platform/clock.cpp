#include "platform/clock.h"

#include "platform/substitution.h"

namespace platform {

uint64_t SystemTime() {
    IClock* substitute = Substitution<IClock>::Current();
    return substitute ? substitute->SystemTime() : native::SystemTime();
}

uint64_t TickCount() {
    IClock* substitute = Substitution<IClock>::Current();
    return substitute ? substitute->TickCount() : native::TickCount();
}

}  // namespace platform
