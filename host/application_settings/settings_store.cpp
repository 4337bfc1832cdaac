/*
 * Keeps a single settings record in memory and serves it as the module's storage. Load copies the
 * record out and Save copies one in, both under one lock, and both answer with a failure instead
 * when one has been set. The copies stand on their own because the assignment operators redirect
 * pointers that led into the source.
 */
#include "host/application_settings/settings_store.h"

#include "host/varnel/framework.h"

namespace host {
namespace {

constexpr std::string_view RecordName = "TUTELIX";

}  // namespace

StoredUserEntry& StoredUserEntry::operator=(const StoredUserEntry& other) {
    name = other.name;
    own = other.own;
    // A pointer to the source's own settings becomes one to this entry's, or it would dangle once
    // the source is gone. Null, or a pointer elsewhere, is taken over as it is.
    settings = other.settings == &other.own ? &own : other.settings;
    return *this;
}

StoredSettings& StoredSettings::operator=(const StoredSettings& other) {
    std::list<StoredUserEntry> copies = other.entries;
    control.users.Clear();
    // Room for the two extra places below: two entries give null, `control`, entry, entry, so
    // four.
    qor::CheckResult(control.users.Reserve(copies.size() + 2));

    // Nothing fails from here on. The product's list may have gaps, and records of other kinds.
    entries.swap(copies);
    control.users.PushBack(nullptr);
    control.users.PushBack(&control);
    for (StoredUserEntry& entry : entries) control.users.PushBack(&entry);
    control.ratingSystem = other.control.ratingSystem;
    saved = other.saved;
    applicationControl = other.applicationControl ? &control : nullptr;
    return *this;
}

StoredUserEntry& StoredSettings::User(std::u16string_view name) {
    // List nodes do not move, so the reference returned stays good while entries are added, until
    // an assignment replaces them.
    for (StoredUserEntry& entry : entries) {
        if (entry.name.view() == name) return entry;
    }
    qor::CheckResult(entries.emplace_back().name.Assign(name));
    return entries.back();
}

SettingsStore::SettingsStore(Host& host) {
    VarnelFramework& framework = host.Get<VarnelFramework>();
    framework.AddKind<StoredSettings>();
    framework.AddKind<StoredUserEntry>();
    host.locator.Provide<ISettingsStore>(*this);
}

qor::ResultCode SettingsStore::GetStorage(ISettingsStorage** storage) {
    return Serve([&] { *storage = this; });
}

qor::ResultCode SettingsStore::Load(const char* name, varnel::cSerializable* target) {
    if (name != RecordName) return wd::parental_control::storage_result::NotFound;
    if (qor::Failed(loadResult)) return loadResult;
    const std::lock_guard guard(lock_);
    const qor::ResultCode copied = record.copyTo(*target, true);
    // A success code other than Ok in `loadResult` reaches the caller too, after the copy.
    return qor::Failed(copied) ? copied : loadResult.load();
}

qor::ResultCode SettingsStore::Save(const char* name, const varnel::cSerializable* source, ISettingsStorage* sender,
                                    uint32_t) {
    if (name != RecordName || sender != this) return qor::result::InvalidArgument;
    if (qor::Failed(saveResult)) return saveResult;
    const std::lock_guard guard(lock_);
    const qor::ResultCode copied = source->copyTo(record, true);
    if (qor::Failed(copied)) return copied;
    ++saves;
    return saveResult;
}

}  // namespace host
