#pragma once

#include <map>

#include "facade_desktop/sna/sn_control/user.h"
#include "qor/system/sync/lock.h"

namespace wd::social_network_control {

/// All Windows users who have been met. One who is asked for and unknown joins, uncontrolled; nobody leaves.
/// Any thread.
class PerUserServices {
public:
    PerUserServices(UserServiceFactory services, const Settings& settings, const Contexts& contexts);

    qor::objptr_t<service::ISocialNetworkEventsAnalyzer> GetEventsAnalyzer(const UserId& userSecurityId);
    qor::objptr_t<service::IContacts> GetContacts(const UserId& userSecurityId);

    void SetSettings(const Settings& settings);
    void GetContexts(Contexts& contexts) const;

private:
    void ApplyAll(const Settings& settings);

    const UserServiceFactory services_;

    mutable qor::sync::CriticalSection lock_;
    std::map<UserId, User> users_;
};

}  // namespace wd::social_network_control
