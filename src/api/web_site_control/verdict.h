#pragma once

#include <cstdint>

#include "qor/types/vector.h"

namespace wd::services::web_site_control {

/// A content category. What an id means is the host's affair.
using CategoryId = uint32_t;
using CategoryIds = qor::Vector<CategoryId>;

enum class RecommendedAction : uint32_t { Allow = 0, Deny = 1 };

enum class VerdictReason : uint32_t {
    NoReason = 0,
    WhiteList = 1,
    ExclusiveWhiteList = 2,  ///< Only the white list is allowed, and the URL is on it or is not.
    BlackList = 3,
    Categories = 4,
};

/// Where a category came from.
enum class CategoryReason : uint32_t { NoReason = 0, Database = 1, Heuristic = 2, Cloud = 3 };

struct CategoryVerdict {
    CategoryReason reason = CategoryReason::NoReason;
    CategoryId id = 0;

    bool operator==(const CategoryVerdict&) const = default;
};

using CategoryVerdicts = qor::Vector<CategoryVerdict>;

struct Verdict {
    RecommendedAction recommendedAction = RecommendedAction::Allow;
    VerdictReason reason = VerdictReason::NoReason;
    CategoryVerdicts categories;
    bool isFinal = false;  ///< Neither more page data nor the cloud can change the action.

    bool IsDeny() const { return recommendedAction != RecommendedAction::Allow; }
    bool operator==(const Verdict&) const = default;
};

}  // namespace wd::services::web_site_control
