#pragma once

#include <string_view>

#include "api/social_network_control/context.h"
#include "api/social_network_control/reports.h"

namespace wd::services::social_network_control {

// Keys are stored, so how they are made must never change.

/// The two halves of the MD5 digest, each read as a little-endian number, combined by exclusive or.
ReportKey KeyOfBytes(std::string_view bytes);

/// The same message is the same report whenever it is seen.
ReportKey KeyOf(const MessageCheckReport& report);

/// A word is reported anew at another time.
ReportKey KeyOf(const KeywordsCheckReport& report);

}  // namespace wd::services::social_network_control
