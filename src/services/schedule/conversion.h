#pragma once

#include "api/task/settings.h"
#include "api/time_restriction.h"

namespace wd::services {

/// Periods are rounded down to full hours, and a later one overrides an earlier; hours in none are allowed. Raises for
/// a period that reaches past the end of the day.
TimeRestriction ConvertWeekRestriction(const parental_control::TaskWeekRestriction& week);

}  // namespace wd::services
