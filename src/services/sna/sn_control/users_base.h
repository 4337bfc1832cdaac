#pragma once

#include <atomic>

#include "api/social_network_control/service.h"
#include "services/sna/sn_control/dictionaries.h"

namespace wd::services::social_network_control {

/// The one door to the people whom the controlled user has met. Any thread.
class UsersBase final : public IUsersBaseChangeEventsSink {
public:
    UsersBase(qor::objptr_t<IContactEvents> events, std::shared_ptr<IEmailsDictionary> emails,
              std::shared_ptr<IUsersDictionary> users)
        : events_(std::move(events)), emails_(std::move(emails)), users_(std::move(users)) {}

    /// Finds the person's account and brings it up to date. A person without an id must be known by e-mail address
    /// or profile URL; otherwise the answer is null.
    UserPtr GetOrCreateUser(const EventPropertyRecord& person, qor::Optional<bool> ownAccount = {});

    /// Appends all but the controlled user's own accounts.
    void GetContacts(ContactRecords& contacts) const;

    /// The subscribers hear of it, once, at the end of the present or the next `GetOrCreateUser`.
    void OnContactsChanged() override { contactsChanged_ = true; }

private:
    UserPtr Identify(const EventPropertyRecord& person);

    const qor::objptr_t<IContactEvents> events_;
    const std::shared_ptr<IEmailsDictionary> emails_;
    const std::shared_ptr<IUsersDictionary> users_;
    std::atomic<bool> contactsChanged_ = false;
};

}  // namespace wd::services::social_network_control
