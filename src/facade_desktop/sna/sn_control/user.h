#pragma once

#include <memory>
#include <variant>

#include "api/social_network_control/facade.h"

namespace wd::social_network_control {

/// Makes the service of a user who comes under control, and passes its contact events on with the user's id.
class UserServiceFactory {
public:
    UserServiceFactory(qor::IServiceLocator* locator, ServiceComponents components,
                       qor::objptr_t<IContactEvents> contactEvents)
        : locator_(locator), components_(std::move(components)), contactEvents_(std::move(contactEvents)) {}

    qor::objptr_t<service::ISocialNetworkControlService> CreateUserService(const UserSettings& user,
                                                                           const SocialNetworkContext& context) const;

private:
    qor::objptr_t<qor::IServiceLocator> locator_;
    ServiceComponents components_;
    qor::objptr_t<IContactEvents> contactEvents_;
};

/// A Windows user, under control or not. It has no lock of its own. An operation that raises leaves the user in the
/// state they were in, and what has been handed out stays good when the state changes.
class User {
public:
    /// Begins uncontrolled.
    explicit User(SocialNetworkContext context = {}) : state_(UncontrolledUser{std::move(context)}) {}

    void ApplySettings(const UserSettings& user, const UserServiceFactory& services);
    void Disable();

    SocialNetworkContext GetContext() const;

    bool IsControlled() const { return std::holds_alternative<ControlledUser>(state_); }

    /// That of an uncontrolled user allows everything and learns nothing.
    qor::objptr_t<service::ISocialNetworkEventsAnalyzer> GetEventsAnalyzer() const;
    qor::objptr_t<service::IContacts> GetContacts() const;

private:
    using Service = service::ISocialNetworkControlService;

    struct UncontrolledUser {
        SocialNetworkContext context;  ///< Kept for when control comes back.
    };

    struct ControlledUser {
        qor::objptr_t<Service> service;
    };

    std::variant<UncontrolledUser, ControlledUser> state_;
};

}  // namespace wd::social_network_control
