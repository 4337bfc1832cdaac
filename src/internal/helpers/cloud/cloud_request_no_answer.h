#pragma once

#include "api/web_site_control/url_reputation.h"

namespace wd::helpers {

/// Asks the cloud only so that the host has the answer at hand later. Raises when the requester refuses.
void SendCloudRequestNoAnswer(url_reputation::wcc::IUrlReputationRequester& requester, const qor::WString& url);

}  // namespace wd::helpers
