#pragma once

#include "api/safe_search.h"
#include "qor/object.h"

namespace wd::safe_search_control {

struct SafeSearchFactory {
    /// The gate that lets only the requests of `users` through to the locator's rule base. Raises on failure.
    static qor::objptr_t<ISafeSearchObject> Create(const qor::ObjectRootEx& services, const UserIds& users);
};

}  // namespace wd::safe_search_control
