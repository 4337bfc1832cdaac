#pragma once

#include <optional>

#include "api/processes.h"

namespace wd::helpers {

/// Nothing when the categoriser does not know the process, or fails.
std::optional<fc::GUID> TryGetApplicationCategoryId(app_ctrl::IProcess& process,
                                                    app_ctrl::IProcessCategorizer& categorizer);

/// The ancestors of the process's category; none when the categoriser does not know the process, or fails.
qor::Vector<fc::GUID> GetApplicationParentCategoryIds(app_ctrl::IProcess& process,
                                                      app_ctrl::IProcessCategorizer& categorizer);

/// Every category that contains `category`, depth first and each once. Raises when the host fails.
qor::Vector<fc::GUID> CollectParentCategoryIds(app_ctrl::ICategory& category);

/// Whether `ancestorId` contains `category`, at any depth. Parents that the host cannot list count as none.
bool MatchCategoryNested(const fc::GUID& ancestorId, app_ctrl::ICategory& category);

}  // namespace wd::helpers
