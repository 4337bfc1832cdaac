#pragma once

#include "api/application_settings/facade.h"
#include "facade_desktop/parental_control/application_sources.h"

namespace wd::parental_control {

/// First the host's applications that concern the user, then the rest of those that are stored. Raises on failure.
qor::objptr_t<IApplicationEnumerator> MakeApplicationEnumerator(qor::IServiceLocator* locator,
                                                                const qor::String& userId,
                                                                const ApplicationSources& sources);

}  // namespace wd::parental_control
