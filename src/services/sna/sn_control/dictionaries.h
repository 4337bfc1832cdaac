#pragma once

#include "services/sna/sn_control/message_chain.h"
#include "services/sna/sn_control/time_provider_wrapper.h"

namespace wd::services::social_network_control {

// The service's memory: four dictionaries of bounded size, which evict what was least recently used. Any thread.
// What one hands out stays good after it has been evicted. Of two saved records with one key, the first counts.

class IUsersBaseChangeEventsSink {
public:
    /// Comes after the dictionary has left its lock.
    virtual void OnContactsChanged() = 0;

protected:
    ~IUsersBaseChangeEventsSink() = default;
};

template <class Record>
class IDictionaryManager {
public:
    virtual ~IDictionaryManager() = default;

    /// Evicts at once.
    virtual void SetLimit(uint32_t limit) = 0;

    /// In the order of the keys.
    virtual qor::Vector<Record> Export() const = 0;

    /// Who hears of changes to accounts and addresses. Before the dictionary is shared among threads.
    virtual void SetChangeEventsSink(std::weak_ptr<IUsersBaseChangeEventsSink> sink) = 0;
};

/// Finding an account counts as using it.
class IUsersDictionary : public IDictionaryManager<UserRecord> {
public:
    virtual UserPtr GetOrCreateUser(const ContactId& id) = 0;
    virtual UserPtr FindUser(const ContactId& id) = 0;

    /// An empty URL is nobody's.
    virtual UserPtr FindUserByProfileUrl(Protocol protocol, const qor::WString& url) = 0;
    virtual Users GetUsers() const = 0;
};

/// Only `AddEmail` counts as using an address.
class IEmailsDictionary : public IDictionaryManager<ContactRecord> {
public:
    virtual UserPtr FindUserByEmail(Protocol protocol, const qor::WString& email) const = 0;

    /// In the order in which they were stored.
    virtual std::vector<qor::WString> GetEmails(const UserPtr& user) const = 0;

    /// An address stays with the account that had it first. An empty one is not stored.
    virtual void AddEmail(const UserPtr& user, const qor::WString& email) = 0;
};

class IMessageChainsDictionary : public IDictionaryManager<MessageChainRecord> {
public:
    virtual std::shared_ptr<MessageChain> GetOrCreateChain(const qor::WString& id) = 0;
};

class ISentReportsDictionary : public IDictionaryManager<SentReportRecord> {
public:
    /// True when the key is new.
    virtual bool AddIfAbsent(ReportKey key) = 0;
};

std::shared_ptr<IUsersDictionary> MakeUsersDictionary(uint32_t limit, const qor::Vector<UserRecord>& saved,
                                                      const TimeProviderWrapper& time);

/// Drops the addresses of accounts that `users` lacks.
std::shared_ptr<IEmailsDictionary> MakeEmailsDictionary(uint32_t limit, const ContactRecords& saved,
                                                        IUsersDictionary& users, const TimeProviderWrapper& time);

/// Drops the participants that `users` lacks.
std::shared_ptr<IMessageChainsDictionary> MakeMessageChainsDictionary(uint32_t limit,
                                                                      const qor::Vector<MessageChainRecord>& saved,
                                                                      IUsersDictionary& users,
                                                                      const TimeProviderWrapper& time);

std::shared_ptr<ISentReportsDictionary> MakeSentReportsDictionary(uint32_t limit,
                                                                  const qor::Vector<SentReportRecord>& saved,
                                                                  const TimeProviderWrapper& time);

}  // namespace wd::services::social_network_control
