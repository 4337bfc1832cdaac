#pragma once

#include <unordered_map>

#include "api/social_network_control/events.h"
#include "qor/system/sync/snapshot.h"

namespace wd::services::social_network_control {

enum class ContactCheckVerdict : uint32_t { Unlisted = 0, WhiteListed = 1, BlackListed = 2 };

/// The parent's two lists. A check takes the same time however long they are. Any thread.
class ContactsChecker {
public:
    ContactsChecker(const qor::Vector<ContactId>& blackList, const qor::Vector<ContactId>& whiteList)
        : lists_({Index(blackList), Index(whiteList)}) {}

    /// The black list wins.
    ContactCheckVerdict CheckContact(const ContactId& contact) const;

    /// Replaces both at once.
    void SetLists(const qor::Vector<ContactId>& blackList, const qor::Vector<ContactId>& whiteList) {
        lists_.Set({Index(blackList), Index(whiteList)});
    }

private:
    using NetworksById = std::unordered_multimap<qor::WString, Protocol>;

    struct Lists {
        NetworksById black;
        NetworksById white;
    };

    static NetworksById Index(const qor::Vector<ContactId>& list);
    static bool Contains(const NetworksById& list, const ContactId& contact);

    qor::sync::Snapshot<Lists> lists_;
};

}  // namespace wd::services::social_network_control
