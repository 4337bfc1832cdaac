#pragma once

#include "api/varnel/root.h"
#include "qor/services.h"

namespace wd::helpers {

/// Makes the host's Varnel root the module's. Whoever works with records runs it first. Raises when the host has none.
inline void g_root_initializer(qor::IServiceLocator* locator) {
    varnel::VarnelRoot* root = nullptr;
    qor::CheckResult(qor::GetInterface<varnel::IVarnelRootProvider>(locator)->GetRoot(&root));
    qor::Check(root);
    varnel::SetRoot(root);
}

}  // namespace wd::helpers
