#pragma once

#include "facade_desktop/web_activity/web_activity.h"

namespace wd::parental_control::web_activity {

/// The sinks through which web activity reaches the product. Raises when the host lacks one of its own.
EventSinks CreateEventSinks(qor::IServiceLocator* locator);

}  // namespace wd::parental_control::web_activity
