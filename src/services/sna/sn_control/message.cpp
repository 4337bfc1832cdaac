#include "services/sna/sn_control/message.h"

#include <functional>

namespace wd::services::social_network_control {
namespace {

using enum MessageDirection;

enum class ContactsSource {
    None,          ///< Not the message itself.
    Participants,  ///< Everybody whom it names.
    Counterparts,  ///< Exactly the other side.
};

Users Without(Users users, const UserPtr& unwanted) {
    std::erase_if(users, [&](const UserPtr& user) { return IsSameUser(user, unwanted); });
    return users;
}

/// Somebody who is known to be on the other side is a contact even if the controlled user once used that account.
Users AsContacts(Users users, ContactsSource source, const UserPtr& currentUser) {
    if (source != ContactsSource::Counterparts) std::erase_if(users, std::mem_fn(&SocialNetworkUser::IsOwnAccount));
    return Without(std::move(users), currentUser);
}

/// The people of a record, and their roles.
class Parties {
public:
    Parties(const MessageRecord& record, UsersBase& users)
        : users_(users),
          direction_(record.direction),
          currentUser_(ResolveOwnAccount({record.protocol, *record.currentUserSocialNetworkId})),
          sender_(record.sender ? users.GetOrCreateUser(*record.sender) : nullptr),
          recipients_(Resolve(record.recipients)),
          participants_(Resolve(record.participants)) {
        if (direction_ == Unknown) direction_ = DeduceDirection(record.messageEventType);
        if (!currentUser_) currentUser_ = DeduceCurrentUser();
        if (!sender_) sender_ = DeduceSender();
        if (recipients_.empty()) recipients_ = DeduceRecipients();
    }

    MessageDirection Direction() const { return direction_; }
    const UserPtr& CurrentUser() const { return currentUser_; }

    Users Contacts() const {
        using enum ContactsSource;
        if (direction_ == Out && !recipients_.empty()) return AsContacts(recipients_, Counterparts, currentUser_);
        if (direction_ == In && sender_) return AsContacts({sender_}, Counterparts, currentUser_);
        if (direction_ == Out || direction_ == In) return AsContacts(participants_, Participants, currentUser_);
        return direction_ == Unknown ? AsContacts(Everybody(), Participants, currentUser_) : Users();
    }

private:
    UserPtr ResolveOwnAccount(const ContactId& id) const {
        if (id.id.empty()) return nullptr;
        return users_.GetOrCreateUser({.protocol = id.protocol, .socialNetworkId = id.id}, true);
    }

    Users Resolve(const qor::Vector<EventPropertyRecord>& people) const {
        Users resolved;
        for (const EventPropertyRecord& person : people) resolved.push_back(users_.GetOrCreateUser(person));
        return SortedUsers(std::move(resolved));
    }

    MessageDirection DeduceDirection(MessageEventType type) const {
        if (type == MessageEventType::MsgPost || IsSameUser(sender_, currentUser_)) return Out;
        return IsSameUser(SoleRecipient(), currentUser_) ? In : Unknown;
    }

    UserPtr DeduceCurrentUser() const {
        const UserPtr user = direction_ == In ? SoleRecipient() : direction_ == Out ? sender_ : nullptr;
        return user ? ResolveOwnAccount(user->GetId()) : nullptr;
    }

    UserPtr DeduceSender() const {
        if (direction_ == Out) return currentUser_;
        if (direction_ != In || participants_.size() != 2) return nullptr;
        const Users others = Without(participants_, currentUser_);
        return others.size() == 1 ? others.front() : nullptr;
    }

    Users DeduceRecipients() const {
        if (direction_ == In && currentUser_) return {currentUser_};
        if (direction_ != Out) return {};
        Users others = Without(participants_, currentUser_);
        return others.size() < participants_.size() ? others : Users();
    }

    UserPtr SoleRecipient() const { return recipients_.size() == 1 ? recipients_.front() : nullptr; }

    Users Everybody() const {
        Users all = recipients_;
        all.insert(all.end(), participants_.begin(), participants_.end());
        all.push_back(sender_);
        return SortedUsers(std::move(all));
    }

    UsersBase& users_;
    MessageDirection direction_;
    UserPtr currentUser_;
    UserPtr sender_;
    Users recipients_;
    Users participants_;
};

/// The message takes from the conversation what it lacks, and the conversation learns the rest.
void CompleteFromChain(Message& message, MessageChain& chain) {
    if (message.contacts.empty()) {
        message.contacts = AsContacts(chain.GetParticipants(), ContactsSource::None, message.currentUser);
    } else {
        chain.AddParticipants(message.contacts);
    }

    if (message.subject) {
        chain.SetSubject(*message.subject);
    } else {
        message.subject = chain.GetSubject();
    }
}

}  // namespace

Message MessageFactory::CreateMessage(const MessageRecord& record) const {
    const Parties parties(record, *users_);
    Message message{parties.Direction(), parties.CurrentUser(), parties.Contacts(), record.subject, *record.body};
    if (!record.messageChainId->empty()) CompleteFromChain(message, *chains_->GetOrCreateChain(*record.messageChainId));
    return message;
}

}  // namespace wd::services::social_network_control
