#pragma once

#include "api/web_site_control/categorizer.h"

// From the categoriser's reason codes, which differ between its two lists. An unknown one raises `std::runtime_error`.

namespace wd::services::web_site_control {

CategoryReason ConvertReason(int8_t mainListCode);
CategoryReason ConvertHeuristicReason(int8_t heuristicListCode);

}  // namespace wd::services::web_site_control
