#pragma once

#include <cstdlib>
#include <string>

#include "platform/time_zone.h"

namespace tests {

/// Whether the test now runs in `zone`. A Windows process cannot choose its zone: there a test is run once with
/// each zone it needs in TZ, and checks the one it is in.
inline bool EnterZone(const std::string& zone) {
    const char* given = std::getenv("TZ");
    return platform::SelectTimeZone(zone) == platform::error::None || (given && given == zone);
}

}  // namespace tests
