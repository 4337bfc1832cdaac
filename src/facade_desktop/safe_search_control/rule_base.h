#pragma once

#include <vector>

#include "api/data_storage.h"
#include "facade_desktop/safe_search_control/safe_search_rule.h"
#include "qor/object.h"

namespace wd::safe_search_control {

/// In the order of the data file.
using Rules = std::vector<SafeSearchRule>;

struct RuleBase {
    Rules urlRules;
    Rules postRules;
};

/// Skips the items of an unknown kind or with a bad mask. Raises when the file, or a node of it, is missing.
RuleBase ReadBasesFromStorage(const qor::ObjectRootEx& services, data_storage_reader::IDataStorage* storage);

}  // namespace wd::safe_search_control
