#include "host/scenario/features.h"

#include "host/desktop/sessions.h"

namespace host {

void AddAllFeatures(Host& host) {
    host.Get<Sessions>();
}

}  // namespace host
