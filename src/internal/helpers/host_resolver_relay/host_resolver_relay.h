#pragma once

#include "api/web_site_control/host_resolver.h"
#include "qor/objptr.h"

namespace wd::helpers::host_resolver {

/// A resolver that hands each lookup to the host's DNS components, behind the host's cache, and traces it. Raises
/// when the host lacks one of them, or refuses `configuration`.
qor::objptr_t<services::IHostResolver> CreateHostResolverRelay(qor::IServiceLocator* locator,
                                                               const ResolverConfiguration& configuration);

}  // namespace wd::helpers::host_resolver
