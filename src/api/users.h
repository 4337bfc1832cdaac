#pragma once

#include "qor/types/string.h"
#include "qor/types/vector.h"

namespace wd {

/// A Windows user's SID as text, such as "S-1-5-21-1-2-3-1001". Compared exactly.
using UserId = qor::WString;
using UserIds = qor::Vector<UserId>;

/// The same SID in binary form.
using PrincipalId = qor::Bytes;

}  // namespace wd
