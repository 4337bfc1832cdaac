#include "services/sna/sn_control/dictionaries.h"

#include <boost/multi_index/key.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>

#include "platform/clock.h"
#include "services/sna/sn_control/scoped_change_notifier.h"

namespace wd::services::social_network_control {
namespace {

namespace mi = boost::multi_index;
using qor::sync::LockGuard;

/// The order of eviction. The sequence number decides between uses within one tick of the clock.
struct Age {
    DateTime lastAccessTime;
    uint64_t sequence = 0;

    auto operator<=>(const Age&) const = default;
};

/// What the four have in common. An `Entry` has a `key`, an `age` and a `ToRecord()`. The protected operations are
/// for use under `lock_`, or while loading.
template <class Interface, class Entry, class... FurtherIndexes>
class BoundedDictionary : public Interface {
public:
    using Record = decltype(std::declval<Entry>().ToRecord());

    BoundedDictionary(uint32_t limit, const TimeProviderWrapper& time) : time_(time), limit_(limit) {}

    void SetLimit(uint32_t limit) final {
        auto notifier = Notifier();
        const LockGuard guard(lock_);
        limit_ = limit;
        if (entries_.size() > limit_) notifier.MarkChanged();
        Trim();
    }

    qor::Vector<Record> Export() const final {
        qor::Vector<Record> records;
        const LockGuard guard(lock_);
        records.reserve(entries_.size());
        for (const Entry& entry : entries_)
            records.emplace_back(entry.ToRecord()).lastAccessTime = entry.age.lastAccessTime;
        return records;
    }

    void SetChangeEventsSink(std::weak_ptr<IUsersBaseChangeEventsSink> sink) final { sink_ = std::move(sink); }

protected:
    auto Notifier() const { return ScopedChangeNotifier(sink_, &IUsersBaseChangeEventsSink::OnContactsChanged); }

    /// Null when absent.
    const Entry* Find(const decltype(Entry::key)& key) const {
        const auto found = entries_.find(key);
        return found == entries_.end() ? nullptr : &*found;
    }

    const Entry& Touch(const Entry& entry) {
        const Age age = AgeAt(Stamp());
        entries_.modify(entries_.iterator_to(entry), [&](Entry& touched) { touched.age = age; });
        return entry;
    }

    /// Adds a new entry, which may be evicted at once.
    void Add(Entry entry) {
        qor::Check(Insert(std::move(entry), Stamp()), u"the entry is there already");
        Trim();
    }

    /// False when the key is taken.
    bool Insert(Entry entry, DateTime lastAccessTime) {
        entry.age = AgeAt(lastAccessTime);
        return entries_.insert(std::move(entry)).second;
    }

    void Trim() {
        auto& byAge = entries_.template get<Age>();
        while (byAge.size() > limit_) byAge.erase(byAge.begin());
    }

    mutable qor::sync::CriticalSection lock_;
    boost::multi_index_container<
        Entry, mi::indexed_by<mi::ordered_unique<mi::key<&Entry::key>>,
                              mi::ordered_unique<mi::tag<Age>, mi::key<&Entry::age>>, FurtherIndexes...>>
        entries_;

private:
    /// Stamps only order the eviction, so a failing clock must not keep a message from being judged. The latest stamp
    /// then stands in, and the sequence number keeps the order.
    DateTime Stamp() const {
        if (const auto now = time_.TryGetCurrentTime()) return *now;
        const auto& byAge = entries_.template get<Age>();
        return byAge.empty() ? DateTime() : byAge.rbegin()->age.lastAccessTime;
    }

    Age AgeAt(DateTime time) { return {time, ++sequence_}; }

    const TimeProviderWrapper time_;
    std::weak_ptr<IUsersBaseChangeEventsSink> sink_;

    // Under the lock too.
    uint32_t limit_;
    uint64_t sequence_ = 0;
};

/// A profile URL or an e-mail address, which names a person only within one network.
using Address = std::pair<Protocol, qor::WString>;

// Accounts

struct UserEntry {
    explicit UserEntry(UserPtr user)
        : key(user->GetId()), profileUrl(key.protocol, user->GetProfileUrl()), user(std::move(user)) {}

    UserRecord ToRecord() const { return user->ToRecord(); }

    ContactId key;
    Address profileUrl;
    UserPtr user;
    Age age;
};

using ByProfileUrl = mi::ordered_non_unique<mi::tag<Address>, mi::key<&UserEntry::profileUrl>>;

class UsersDictionary final : public BoundedDictionary<IUsersDictionary, UserEntry, ByProfileUrl>,
                              public IUserChangeEventsSink,
                              public std::enable_shared_from_this<UsersDictionary> {
public:
    using BoundedDictionary::BoundedDictionary;

    /// Not in the constructor, as the accounts need a weak pointer to the dictionary.
    void Load(const qor::Vector<UserRecord>& saved) {
        for (const UserRecord& record : saved) Insert(UserEntry(MakeUser(record)), record.lastAccessTime);
        Trim();
    }

    UserPtr GetOrCreateUser(const ContactId& id) override {
        auto notifier = Notifier();
        const LockGuard guard(lock_);
        if (const UserEntry* entry = Find(id)) return Touch(*entry).user;

        UserPtr user =
            MakeUser({.protocol = id.protocol, .id = id.id, .creationTime = DateTime(platform::SystemTime())});
        Add(UserEntry(user));
        notifier.MarkChanged();
        return user;
    }

    UserPtr FindUser(const ContactId& id) override {
        const LockGuard guard(lock_);
        const UserEntry* entry = Find(id);
        return entry ? Touch(*entry).user : nullptr;
    }

    UserPtr FindUserByProfileUrl(Protocol protocol, const qor::WString& url) override {
        if (url.empty()) return nullptr;
        const LockGuard guard(lock_);
        const auto [first, last] = entries_.get<Address>().equal_range(Address(protocol, url));
        return first != last ? Touch(*first).user : nullptr;
    }

    Users GetUsers() const override {
        Users users;
        const LockGuard guard(lock_);
        users.reserve(entries_.size());
        for (const UserEntry& entry : entries_) users.push_back(entry.user);
        return users;
    }

    void OnUserChanged(const ContactId& id) override {
        auto notifier = Notifier();
        notifier.MarkChanged();
        const LockGuard guard(lock_);
        const UserEntry* entry = Find(id);
        if (!entry) return;  // evicted, and still in use elsewhere

        qor::WString url = entry->user->GetProfileUrl();
        entries_.modify(entries_.iterator_to(*entry), [&](UserEntry& changed) { changed.profileUrl.second.swap(url); });
    }

private:
    UserPtr MakeUser(const UserRecord& record) { return std::make_shared<SocialNetworkUser>(record, weak_from_this()); }
};

// E-mail addresses

struct EmailEntry {
    ContactRecord ToRecord() const { return {user->GetId(), key.second}; }

    Address key;
    UserPtr user;
    Age age;
};

using ByUser = mi::ordered_non_unique<mi::tag<UserPtr>, mi::key<&EmailEntry::user>>;

class EmailsDictionary final : public BoundedDictionary<IEmailsDictionary, EmailEntry, ByUser> {
public:
    EmailsDictionary(uint32_t limit, const ContactRecords& saved, IUsersDictionary& users,
                     const TimeProviderWrapper& time)
        : BoundedDictionary(limit, time) {
        for (const auto& [id, email, lastAccessTime] : saved) {
            const UserPtr user = email.empty() ? nullptr : users.FindUser(id);
            if (user) Insert({{id.protocol, email}, user}, lastAccessTime);
        }
        Trim();
    }

    UserPtr FindUserByEmail(Protocol protocol, const qor::WString& email) const override {
        const LockGuard guard(lock_);
        const EmailEntry* entry = Find({protocol, email});
        return entry ? entry->user : nullptr;
    }

    std::vector<qor::WString> GetEmails(const UserPtr& user) const override {
        std::vector<qor::WString> emails;
        const LockGuard guard(lock_);
        const auto [first, last] = entries_.get<UserPtr>().equal_range(user);
        std::for_each(first, last, [&](const EmailEntry& entry) { emails.push_back(entry.key.second); });
        return emails;
    }

    void AddEmail(const UserPtr& user, const qor::WString& email) override {
        if (email.empty()) return;
        Address address(user->GetId().protocol, email);
        auto notifier = Notifier();
        const LockGuard guard(lock_);
        if (const EmailEntry* entry = Find(address)) {
            Touch(*entry);
        } else {
            Add({std::move(address), user});
            notifier.MarkChanged();
        }
    }
};

// Conversations

struct ChainEntry {
    MessageChainRecord ToRecord() const {
        MessageChainRecord record{key, chain->GetSubject()};
        for (const UserPtr& user : chain->GetParticipants()) record.participants.push_back(user->GetId());
        return record;
    }

    qor::WString key;
    std::shared_ptr<MessageChain> chain;
    Age age;
};

class MessageChainsDictionary final : public BoundedDictionary<IMessageChainsDictionary, ChainEntry> {
public:
    MessageChainsDictionary(uint32_t limit, const qor::Vector<MessageChainRecord>& saved, IUsersDictionary& users,
                            const TimeProviderWrapper& time)
        : BoundedDictionary(limit, time) {
        for (const MessageChainRecord& record : saved) {
            Users participants;
            for (const ContactId& id : record.participants) participants.push_back(users.FindUser(id));
            Insert({record.id, std::make_shared<MessageChain>(record.subject, std::move(participants))},
                   record.lastAccessTime);
        }
        Trim();
    }

    std::shared_ptr<MessageChain> GetOrCreateChain(const qor::WString& id) override {
        const LockGuard guard(lock_);
        if (const ChainEntry* entry = Find(id)) return Touch(*entry).chain;

        auto chain = std::make_shared<MessageChain>();
        Add({id, chain});
        return chain;
    }
};

// Reports

struct ReportEntry {
    SentReportRecord ToRecord() const { return {key}; }

    ReportKey key;
    Age age;
};

class SentReportsDictionary final : public BoundedDictionary<ISentReportsDictionary, ReportEntry> {
public:
    SentReportsDictionary(uint32_t limit, const qor::Vector<SentReportRecord>& saved, const TimeProviderWrapper& time)
        : BoundedDictionary(limit, time) {
        for (const auto& [key, lastAccessTime] : saved) Insert({key}, lastAccessTime);
        Trim();
    }

    bool AddIfAbsent(ReportKey key) override {
        const LockGuard guard(lock_);
        if (const ReportEntry* entry = Find(key)) {
            Touch(*entry);
            return false;
        }
        Add({key});
        return true;
    }
};

}  // namespace

std::shared_ptr<IUsersDictionary> MakeUsersDictionary(uint32_t limit, const qor::Vector<UserRecord>& saved,
                                                      const TimeProviderWrapper& time) {
    auto dictionary = std::make_shared<UsersDictionary>(limit, time);
    dictionary->Load(saved);
    return dictionary;
}

std::shared_ptr<IEmailsDictionary> MakeEmailsDictionary(uint32_t limit, const ContactRecords& saved,
                                                        IUsersDictionary& users, const TimeProviderWrapper& time) {
    return std::make_shared<EmailsDictionary>(limit, saved, users, time);
}

std::shared_ptr<IMessageChainsDictionary> MakeMessageChainsDictionary(uint32_t limit,
                                                                      const qor::Vector<MessageChainRecord>& saved,
                                                                      IUsersDictionary& users,
                                                                      const TimeProviderWrapper& time) {
    return std::make_shared<MessageChainsDictionary>(limit, saved, users, time);
}

std::shared_ptr<ISentReportsDictionary> MakeSentReportsDictionary(uint32_t limit,
                                                                  const qor::Vector<SentReportRecord>& saved,
                                                                  const TimeProviderWrapper& time) {
    return std::make_shared<SentReportsDictionary>(limit, saved, time);
}

}  // namespace wd::services::social_network_control
