#include "services/sna/sn_control/contacts_checker.h"

namespace wd::services::social_network_control {

ContactCheckVerdict ContactsChecker::CheckContact(const ContactId& contact) const {
    const auto lists = lists_.Get();
    if (Contains(lists->black, contact)) return ContactCheckVerdict::BlackListed;
    return Contains(lists->white, contact) ? ContactCheckVerdict::WhiteListed : ContactCheckVerdict::Unlisted;
}

ContactsChecker::NetworksById ContactsChecker::Index(const qor::Vector<ContactId>& list) {
    NetworksById index(list.size());
    for (const auto& [protocol, id] : list) index.emplace(id, protocol);
    return index;
}

bool ContactsChecker::Contains(const NetworksById& list, const ContactId& contact) {
    const auto [first, last] = list.equal_range(contact.id);
    return std::any_of(first, last, [&](const auto& entry) {
        return entry.second == Protocol::Undefined || entry.second == contact.protocol;
    });
}

}  // namespace wd::services::social_network_control
