/*
 * Loads the parental control settings from the settings store, finds one user's part in them and
 * converts between stored records and plain structures. A TaskSettingsHolder owns the whole loaded
 * record, and a UserSettingsHolder works through pointers into it. Reads and changes touch that
 * copy in memory; the writing methods then call Save, which puts the whole record back. Holders
 * opened for editing share one lock, so their cycles of load, change and save do not overlap.
 */
#include "facade_desktop/parental_control/parental_control_task_settings_helper.h"

#include <set>
#include <stdexcept>

#include "api/application_settings/settings_store.h"
#include "api/varnel/buffer.h"
#include "internal/helpers/enum_tools/enum_converter.h"
#include "qor/services.h"

namespace wd::parental_control {
namespace {

using namespace varnel;

constexpr const char* RecordName = "TUTELIX";
// The numbers are the same on both sides, so a period of type 2 is stored as 2.
constexpr helpers::EnumConverter<uint32_t, uint32_t, 3> RangeTypes{{{1, 1}, {2, 2}, {3, 3}}};

// Held by an editing holder for its whole life. Readers do not take it, as each loads a record of
// its own.
qor::sync::CriticalSection g_editLock;

/// Null for null, and for a record of another kind.
template <class Record>
Record* RecordCast(cSerializable* record) {
    // The kind is checked first because `static_cast` does not verify it.
    return record && record->isBasedOn(Record::serId) ? static_cast<Record*>(record) : nullptr;
}

template <class Record>
RecordPtr<Record> CreateRecord() {
    cSerializable* record = nullptr;
    qor::CheckResult(Root()->CreateRecord(Record::serId, &record));
    qor::Check(record);
    return RecordPtr<Record>(static_cast<Record*>(record));
}

// Runs one operation on the settings storage and raises if it fails. The store reference is held
// until the operation is over, and the storage's own codes are converted before the check.
template <class Operation>
void UseStorage(qor::IServiceLocator* locator, Operation operation) {
    const auto store = qor::GetInterface<ISettingsStore>(locator);
    ISettingsStorage* storage = nullptr;
    qor::CheckResult(store->GetStorage(&storage));
    qor::Check(storage);
    qor::CheckResult(ConvertVarnelResult(operation(*storage)));
}

/// Names with a leading dot are those of the product's templates.
bool NamesAnAccount(const VarnelString& name) {
    return !name.view().empty() && !name.Matches(".DEFAULT") && !name.view().starts_with(u'.');
}

// The name is read from a scratch copy, while the kind of the settings is checked on the entry
// itself. FindUserSettings relies on that check for its cast.
bool IsEntryOfUser(const UserEntryRecord& entry, const qor::String& userId) {
    const auto copy = CreateRecord<UserEntryRecord>();
    qor::CheckResult(copy->assign(entry, false, false));
    return NamesAnAccount(copy->name) && RecordCast<UserApplicationControlSettingsRecord>(entry.settings) &&
           ReadVarnelText(copy->name) == userId;
}

void ConvertDayRestrictionToRecord(const DayRestriction& day, cDayTimeSpace& record) {
    // The record may already hold periods, and without this the new ones would be added to them.
    record.periods.Clear();
    qor::CheckResult(record.periods.Reserve(day.periodsList.size()));
    for (const DayTimeRange& period : day.periodsList) {
        cDayTimeRange2 range;
        range.type = RangeTypes.Forward(period.type);
        range.from = period.from;
        range.to = period.to;
        qor::CheckResult(record.periods.PushBack(range));
    }
    record.usePeriods = day.usePeriods;
    record.useDayLimit = day.useDayLimit;
    record.dayLimitInSeconds = day.dayLimitInSeconds;
    record.useOutage = day.useOutage;
    record.outageRegularityInSeconds = day.outageRegularityInSeconds;
    record.outageDurationInSeconds = day.outageDurationInSeconds;
}

DayRestriction ConvertDayRestrictionFromRecord(const cDayTimeSpace& record) {
    DayRestriction day{.dayLimitInSeconds = record.dayLimitInSeconds,
                       .useDayLimit = record.useDayLimit,
                       .usePeriods = record.usePeriods,
                       .useOutage = record.useOutage,
                       .outageRegularityInSeconds = record.outageRegularityInSeconds,
                       .outageDurationInSeconds = record.outageDurationInSeconds};
    for (const cDayTimeRange2& range : record.periods) {
        day.periodsList.push_back({RangeTypes.Backward(range.type), range.from, range.to});
    }
    return day;
}

void ConvertRestrictionToRecord(const ApplicationRestriction& restriction, cAppControlAppSettings& record) {
    record.leadingFlag = restriction.leadingFlag;
    // The schedule must have at least as many days as the restriction, since the same index is
    // used on both.
    for (size_t day = 0; day < restriction.days.size(); ++day) {
        ConvertDayRestrictionToRecord(restriction.days[day], record.schedule.days[day]);
    }
    record.trailingFlag = restriction.trailingFlag;
}

ApplicationRestriction ConvertRestrictionFromRecord(const cAppControlAppSettings& record) {
    ApplicationRestriction restriction{.leadingFlag = record.leadingFlag, .trailingFlag = record.trailingFlag};
    std::ranges::transform(record.schedule.days, restriction.days.begin(), ConvertDayRestrictionFromRecord);
    return restriction;
}

}  // namespace

// Maps the storage's codes to the general ones: both Done codes become Ok, and NoSuchRecord
// becomes NotFound. A code not listed passes through unchanged, so it is still seen by the check
// that follows.
qor::ResultCode ConvertVarnelResult(qor::ResultCode result) {
    switch (result) {
        case storage_result::AlreadyExists: return qor::result::AlreadyExists;
        case storage_result::NotInitialized: return qor::result::NotInitialized;
        case storage_result::NotFound:
        case storage_result::NoSuchRecord: return qor::result::NotFound;
        case storage_result::Done:
        case storage_result::DoneOtherwise: return qor::result::Ok;
        case storage_result::False: return qor::result::False;
        default: return result;
    }
}

TaskSettingsHolder::TaskSettingsHolder(qor::IServiceLocator* locator, Access access) : locator_(locator) {
    // Taken before the load. Otherwise another editor could save between this load and the lock,
    // and this holder's Save would overwrite that change with older data.
    if (access == Access::Edit) editGuard_.emplace(g_editLock);
    record_ = CreateRecord<ParentalControlSettingsRecord>();
    UseStorage(locator, [&](ISettingsStorage& storage) { return storage.Load(RecordName, record_.get()); });
}

ApplicationControlSettingsRecord& TaskSettingsHolder::ApplicationControl() const {
    // A record can load without this part, so it is checked on each access before it is
    // dereferenced.
    qor::Check(record_->applicationControl != nullptr, u"the stored settings have no application control");
    return *record_->applicationControl;
}

void TaskSettingsHolder::Save() {
    // Only Edit access fills the guard, so saving from a holder opened for reading raises.
    qor::Check(editGuard_);
    // Set before the save so that the flag is stored with the rest.
    record_->saved = true;
    UseStorage(locator_.get(),
               [&](ISettingsStorage& storage) { return storage.Save(RecordName, record_.get(), &storage, 0); });
}

// The access is passed on, so a user holder opened for editing blocks other editors until it is
// destroyed, whichever user they are for.
UserSettingsHolder::UserSettingsHolder(qor::IServiceLocator* locator, qor::String userId, Access access)
    : task_(locator, access), userId_(std::move(userId)) {}

std::vector<uint64_t> UserSettingsHolder::GetControlledApplicationIds() {
    std::vector<uint64_t> ids;
    for (const cAppControlAppSettings& record : FindUserSettings().applications) ids.push_back(record.applicationId);
    return ids;
}

// Nothing means that the application has no record; a user without settings raises instead, in
// FindUserSettings.
std::optional<ApplicationRestriction> UserSettingsHolder::GetApplicationRestriction(uint64_t id) {
    const auto index = FindApplicationIndex(id);
    if (!index) return std::nullopt;
    return ConvertRestrictionFromRecord(FindUserSettings().applications[*index]);
}

void UserSettingsHolder::WriteApplicationRestriction(uint64_t id, const ApplicationRestriction& restriction) {
    const auto index = FindApplicationIndex(id);
    // Changes existing records only and raises before anything is modified; new applications go
    // through AddApplicationToSettings.
    if (!index) throw std::runtime_error(" Application not found in settings");
    ConvertRestrictionToRecord(restriction, FindUserSettings().applications[*index]);
    task_.Save();
}

// Appends without looking for the id, so the caller must know that it is not stored yet. If an id
// occurs twice, lookups find the first record.
void UserSettingsHolder::AddApplicationToSettings(uint64_t id, const ApplicationRestriction& restriction,
                                                  const qor::Hash16& hash) {
    cAppControlAppSettings record;
    record.applicationId = id;
    record.applicationHash.hash = hash;
    ConvertRestrictionToRecord(restriction, record);
    qor::CheckResult(FindUserSettings().applications.PushBack(std::move(record)));
    // The index no longer matches the list. It is dropped before the save, so it cannot be used
    // stale even if saving raises; the next lookup rebuilds it.
    applicationIndex_.clear();
    task_.Save();
}

bool UserSettingsHolder::RemoveApplicationRecord(uint64_t id) {
    const auto index = FindApplicationIndex(id);
    if (!index) return false;
    FindUserSettings().applications.Erase(*index, *index);
    // Removal shifts the later records: with three records and the first one gone, the one at
    // position 2 is now at 1.
    applicationIndex_.clear();
    task_.Save();
    return true;
}

bool UserSettingsHolder::IsCategoryBlocked(const fc::GUID& id) {
    const cAppControlAppCategorySettings* const entry = FindCategorySettings(id);
    // A category without an entry counts as not blocked.
    return entry && entry->blocked;
}

void UserSettingsHolder::SetCategoryBlockedInSettings(const fc::GUID& id, bool blocked) {
    if (cAppControlAppCategorySettings* const entry = FindCategorySettings(id)) {
        entry->blocked = blocked;
    } else {
        // The first setting for a category adds an entry, even when it is being unblocked; later
        // ones change that entry in place.
        cAppControlAppCategorySettings added;
        added.category.id = id;
        added.blocked = blocked;
        qor::CheckResult(FindUserSettings().categories.PushBack(added));
    }
    task_.Save();
}

ContentRestrictions UserSettingsHolder::ReadContentRestrictions() {
    const auto& user = FindUserSettings();
    return {.ageRequirements = user.ageRequirements,
            .enableAgeRequirements = user.enableAgeRequirements,
            .enableBlockedContentCategories = user.enableBlockedContentCategories,
            .blockedContentCategories{user.blockedContentCategories.begin(), user.blockedContentCategories.end()}};
}

void UserSettingsHolder::WriteContentRestrictions(const ContentRestrictions& restrictions) {
    auto& user = FindUserSettings();
    user.enableAgeRequirements = restrictions.enableAgeRequirements;
    user.ageRequirements = restrictions.ageRequirements;
    user.enableBlockedContentCategories = restrictions.enableBlockedContentCategories;
    user.blockedContentCategories.Clear();
    qor::CheckResult(user.blockedContentCategories.Reserve(restrictions.blockedContentCategories.size()));

    std::set<uint32_t> seen;
    for (uint32_t category : restrictions.blockedContentCategories) {
        // With 4, 9, 4 the third value raises. Save has not run by then, so the store keeps its
        // old values, but the record in memory has already been changed.
        if (!seen.insert(category).second) {
            throw qor::ResultCodeException(qor::result::InvalidArgument, u"Duplicate categoy specified");
        }
        qor::CheckResult(user.blockedContentCategories.PushBack(category));
    }
    task_.Save();
}

bool UserSettingsHolder::ReadUserFlag() {
    return FindUserSettings().userFlag;
}

void UserSettingsHolder::WriteUserFlag(bool value) {
    FindUserSettings().userFlag = value;
    task_.Save();
}

// Finds the user's settings once and keeps the pointer. It points into the record owned by `task_`
// and is valid only as long as that is. The first matching entry is used, and a user without one
// raises, so callers get a reference without a null check.
UserApplicationControlSettingsRecord& UserSettingsHolder::FindUserSettings() {
    if (user_) return *user_;
    for (cSerializable* record : task_.ApplicationControl().users) {
        const UserEntryRecord* const entry = RecordCast<UserEntryRecord>(record);
        if (!entry || !IsEntryOfUser(*entry, userId_)) continue;
        // IsEntryOfUser has already confirmed the kind of these settings.
        user_ = static_cast<UserApplicationControlSettingsRecord*>(entry->settings);
        return *user_;
    }
    throw std::runtime_error("User not found");
}

std::optional<size_t> UserSettingsHolder::FindApplicationIndex(uint64_t id) {
    // Empty stands for "not built", so methods that add or remove records only have to clear the
    // map.
    if (applicationIndex_.empty()) {
        const auto& applications = FindUserSettings().applications;
        std::unordered_map<uint64_t, size_t> index(applications.size());
        // `try_emplace` keeps the first position of a repeated id: ids 5, 8, 5 give 5 at 0 and 8
        // at 1.
        for (size_t i = 0; i < applications.size(); ++i) index.try_emplace(applications[i].applicationId, i);
        applicationIndex_ = std::move(index);
    }
    const auto found = applicationIndex_.find(id);
    return found != applicationIndex_.end() ? std::optional(found->second) : std::nullopt;
}

// Returns a pointer into the user's category list, or null without a match. Use it before the list
// grows, as adding an entry may move the others.
cAppControlAppCategorySettings* UserSettingsHolder::FindCategorySettings(const fc::GUID& id) {
    cAppControlAppCategoryId wanted;
    wanted.id = id;
    for (cAppControlAppCategorySettings& entry : FindUserSettings().categories) {
        // The framework compares all fields of the two id records, and a success code counts as a
        // match.
        if (qor::Succeeded(Root()->CompareRecords(&entry.category, &wanted, IFramework::AllFields, 0))) return &entry;
    }
    return nullptr;
}

}  // namespace wd::parental_control
