#pragma once

#include <map>
#include <memory>
#include <vector>

#include "api/application_usage_control/facade.h"
#include "internal/helpers/time_control/kept_host_times.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::application_usage_control {

/// A service for each user in the settings, and the day's usage of those who are not in them at present. Any thread.
class UserServices : private qor::ObjectRootEx {
public:
    using Service = qor::objptr_t<service::IApplicationUsageControl>;

    UserServices(qor::IServiceLocator* locator, const ApplicationUsageControlDependencies& dependencies,
                 qor::objptr_t<app_ctrl::IProcessMonitor> processMonitor, const service::UserContexts& context);

    /// Creates, updates and removes services.
    void SetSettings(const ApplicationUsageSettings& settings);

    /// Null for a user who is not controlled.
    Service FindServiceForUser(const UserId& userId) const;

    /// A service that fails is traced.
    void CheckActivity() const;

    /// The users whose control has begun late, and who have had no whole look at what runs since: what it finds of
    /// theirs may have started while control was due. Null for none.
    std::shared_ptr<const std::vector<UserId>> LateUsers() const;
    /// A whole look at what runs has been taken for them.
    void EndLateness(const std::vector<UserId>& users);

    /// In the order of the users' ids.
    service::UserContexts GetContext() const;

private:
    /// The usage lies in the service while there is one.
    struct User {
        Service service;
        service::ApplicationUsageControlContext keptContext;
        helpers::KeptHostTimes keptTimes;  // of `keptContext`
        bool isLate = false;               // begun late, and not looked at whole since
    };

    User Kept(service::ApplicationUsageControlContext context) const;
    /// The kept context of `user`, as the correction in force now reads it.
    service::ApplicationUsageControlContext KeptContext(const User& user) const;

    Service CreateServiceForUser(const UserId& userId, const service::ApplicationUsageControlSettings& settings,
                                 const service::ApplicationUsageControlContext& context) const;

    const ApplicationUsageControlDependencies dependencies_;
    const qor::objptr_t<services::IProcessController> processController_;
    const qor::objptr_t<service::IApplicationUsageControlFactory> serviceFactory_;

    mutable qor::sync::CriticalSection lock_;
    std::map<UserId, User> users_;
};

}  // namespace wd::application_usage_control
