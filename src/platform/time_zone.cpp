#include "platform/time_zone.h"

#include "platform/substitution.h"

namespace platform {

Error QueryTimeZone(uint16_t year, TimeZoneRules& rules) {
    ITimeZone* substitute = Substitution<ITimeZone>::Current();
    return substitute ? substitute->Query(year, rules) : native::QueryTimeZone(year, rules);
}

}  // namespace platform
