#pragma once

#include "host/core/host.h"

namespace host {

/// Makes `host` the whole product.
void AddAllFeatures(Host& host);

}  // namespace host
