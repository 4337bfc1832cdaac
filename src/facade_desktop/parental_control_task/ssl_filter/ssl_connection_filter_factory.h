#pragma once

#include "api/http/ssl.h"
#include "api/task/settings.h"

namespace wd::parental_control::ssl_filter {

/// The record that tells the host whose encrypted connections to decode. It stays the same record while those users
/// do, so that the controls need not register again.
class ConnectionFilterSource {
public:
    /// The record for `settings`; not present when nobody's traffic is filtered.
    const ConnectionFilterRegistration& Update(qor::IServiceLocator* locator, const TaskSettings& settings);

private:
    UserIds users_;
    ConnectionFilterRegistration registration_;
};

}  // namespace wd::parental_control::ssl_filter
