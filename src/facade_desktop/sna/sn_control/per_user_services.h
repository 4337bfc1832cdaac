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

    /// The user's analyser, and whether social-network control covers the user: one whom it does not cover is never
    /// refused for a failure of what only the control needs.
    struct EventsAnalyzer {
        qor::objptr_t<service::ISocialNetworkEventsAnalyzer> analyzer;
        bool isControlled = false;
    };
    EventsAnalyzer GetEventsAnalyzer(const UserId& userSecurityId);

    /// A question: an unknown user does not join.
    bool IsControlled(const UserId& userSecurityId) const;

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
