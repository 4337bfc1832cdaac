#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "api/application_settings/facade.h"
#include "api/varnel/application_records.h"
#include "qor/system/sync/lock.h"

// The way to the product's stored settings. Everything here raises when it fails.

namespace wd::parental_control {

qor::ResultCode ConvertVarnelResult(qor::ResultCode result);

struct RecordReleaser {
    void operator()(varnel::cSerializable* record) const { varnel::Root()->ReleaseRecord(record); }
};

/// A record that the root has made.
template <class Record>
using RecordPtr = std::unique_ptr<Record, RecordReleaser>;

/// Only whole records can be saved, so a holder that edits keeps every other editor out for as long as it lives.
enum class Access { Read, Edit };

/// A freshly loaded copy of the stored record.
class TaskSettingsHolder {
public:
    TaskSettingsHolder(qor::IServiceLocator* locator, Access access);

    varnel::ApplicationControlSettingsRecord& ApplicationControl() const;

    /// Needs `Access::Edit`.
    void Save();

private:
    const qor::objptr_t<qor::IServiceLocator> locator_;
    std::optional<qor::sync::LockGuard> editGuard_;
    RecordPtr<varnel::ParentalControlSettingsRecord> record_;
};

/// One user's part of such a copy. Each change is saved at once. All but the constructor raise "User not found" when
/// the record has no such user.
class UserSettingsHolder {
public:
    UserSettingsHolder(qor::IServiceLocator* locator, qor::String userId, Access access);

    bool HasApplication(uint64_t id) { return FindApplicationIndex(id).has_value(); }
    std::vector<uint64_t> GetControlledApplicationIds();
    std::optional<ApplicationRestriction> GetApplicationRestriction(uint64_t id);
    void WriteApplicationRestriction(uint64_t id, const ApplicationRestriction& restriction);

    /// Does not look for a duplicate.
    void AddApplicationToSettings(uint64_t id, const ApplicationRestriction& restriction, const qor::Hash16& hash);

    /// Whether there was one.
    bool RemoveApplicationRecord(uint64_t id);

    bool IsCategoryBlocked(const fc::GUID& id);
    void SetCategoryBlockedInSettings(const fc::GUID& id, bool blocked);

    ContentRestrictions ReadContentRestrictions();
    void WriteContentRestrictions(const ContentRestrictions& restrictions);

    bool ReadUserFlag();
    void WriteUserFlag(bool value);

private:
    varnel::UserApplicationControlSettingsRecord& FindUserSettings();
    std::optional<size_t> FindApplicationIndex(uint64_t id);
    varnel::cAppControlAppCategorySettings* FindCategorySettings(const fc::GUID& id);

    TaskSettingsHolder task_;
    const qor::String userId_;

    // Worked out at first use, because an enumerator asks about every application of the host's.
    varnel::UserApplicationControlSettingsRecord* user_ = nullptr;
    std::unordered_map<uint64_t, size_t> applicationIndex_;
};

}  // namespace wd::parental_control
