#pragma once

#include <list>

#include "api/application_settings/settings_store.h"
#include "api/varnel/application_records.h"
#include "host/core/host.h"

namespace host {

template <class Self, class View>
using HostRecord = varnel::Record<Self, View::serId, View>;

struct StoredUserSettings final : HostRecord<StoredUserSettings, varnel::UserApplicationControlSettingsRecord> {};

struct StoredUserEntry final : HostRecord<StoredUserEntry, varnel::UserEntryRecord> {
    StoredUserEntry() { settings = &own; }
    StoredUserEntry(const StoredUserEntry& other) { *this = other; }
    StoredUserEntry& operator=(const StoredUserEntry& other);

    StoredUserSettings own;  ///< What `settings` points to, unless a test has it otherwise.
};

struct StoredSettings final : HostRecord<StoredSettings, varnel::ParentalControlSettingsRecord> {
    StoredSettings() { applicationControl = &control; }
    StoredSettings& operator=(const StoredSettings& other);

    /// Adds the entry if there is none.
    StoredUserEntry& User(std::u16string_view name);

    varnel::ApplicationControlSettingsRecord control;  ///< Its list of users is filled only in a copy.
    std::list<StoredUserEntry> entries;
};

/// The product's settings store, with the one record "TUTELIX".
class SettingsStore : public Feature,
                      public Service<wd::parental_control::ISettingsStore>,
                      private wd::parental_control::ISettingsStorage {
public:
    explicit SettingsStore(Host& host);

    qor::ResultCode GetStorage(ISettingsStorage** storage) override;

    /// Only while no other thread uses the store.
    StoredSettings record;

    std::atomic<size_t> saves = 0;

    // What the storage answers; after a failure it has done nothing.
    std::atomic<qor::ResultCode> loadResult = qor::result::Ok;
    std::atomic<qor::ResultCode> saveResult = qor::result::Ok;

private:
    qor::ResultCode Load(const char* name, varnel::cSerializable* target) override;
    qor::ResultCode Save(const char* name, const varnel::cSerializable* source, ISettingsStorage* sender,
                         uint32_t flags) override;

    std::mutex lock_;
};

}  // namespace host
