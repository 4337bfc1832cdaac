#include "platform/time_zone.h"

#include "platform/substitution.h"

namespace platform {

TransitionRule ReadTransitionRule(const CalendarTime& rule) {
    return {.month = rule.month,
            .dayOfWeek = rule.dayOfWeek,
            .week = rule.day,
            .hour = static_cast<uint16_t>(rule.hour + (rule.minute == 59))};
}

Error QueryTimeZone(uint16_t year, TimeZoneRules& rules) {
    ITimeZone* substitute = Substitution<ITimeZone>::Current();
    return substitute ? substitute->Query(year, rules) : native::QueryTimeZone(year, rules);
}

}  // namespace platform
