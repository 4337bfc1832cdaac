#pragma once

#include "qor/types/string.h"

namespace wd::parental_control {

/// Puts the script that loads `cupUrl` before the first "</body>", in any letter case. A page without one stays as it
/// is.
void InsertTopPageScript(qor::String& html, std::string_view cupUrl);

}  // namespace wd::parental_control
