#include "services/sna/sn_control/users_base.h"

namespace wd::services::social_network_control {

UserPtr UsersBase::GetOrCreateUser(const EventPropertyRecord& person, qor::Optional<bool> ownAccount) {
    UserPtr user = Identify(person);
    if (user) {
        user->Update(person, ownAccount);
        if (person.email) emails_->AddEmail(user, *person.email);
    }
    if (contactsChanged_.exchange(false)) events_->OnContactsChanged();
    return user;
}

UserPtr UsersBase::Identify(const EventPropertyRecord& person) {
    if (person.socialNetworkId) return users_->GetOrCreateUser({person.protocol, *person.socialNetworkId});
    if (person.email) {
        if (UserPtr user = emails_->FindUserByEmail(person.protocol, *person.email)) return user;
    }
    return person.profileUrl ? users_->FindUserByProfileUrl(person.protocol, *person.profileUrl) : nullptr;
}

void UsersBase::GetContacts(ContactRecords& contacts) const {
    for (const UserPtr& user : users_->GetUsers()) {
        if (!user->IsOwnAccount()) contacts.push_back({user->GetId(), user->GetBestName(), user->GetTime()});
    }
}

}  // namespace wd::services::social_network_control
