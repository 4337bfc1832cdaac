#pragma once

#include "api/varnel/root.h"

namespace wd::parental_control {

/// What the storage answers beside the usual results.
namespace storage_result {
inline constexpr qor::ResultCode Done = 1;
inline constexpr qor::ResultCode DoneOtherwise = 2;
inline constexpr qor::ResultCode False = 3;
inline constexpr auto NotInitialized = qor::ResultCode(0x800000c2);
inline constexpr auto NotFound = qor::ResultCode(0x800000c5);
inline constexpr auto AlreadyExists = qor::ResultCode(0x800000d1);
inline constexpr auto NoSuchRecord = qor::ResultCode(0x8000d002);
}  // namespace storage_result

/// The product's settings records, by name. It is not counted, and lives as long as its store.
struct ISettingsStorage {
    QOR_UNUSED_SLOT(0)
    QOR_UNUSED_SLOT(1)
    virtual qor::ResultCode Load(const char* name, varnel::cSerializable* record) = 0;

    /// `sender` is the storage itself.
    virtual qor::ResultCode Save(const char* name, const varnel::cSerializable* record, ISettingsStorage* sender,
                                 uint32_t flags) = 0;

protected:
    ~ISettingsStorage() = default;
};

struct ISettingsStore : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x4b789bee;

    virtual qor::ResultCode GetStorage(ISettingsStorage** storage) = 0;
};

}  // namespace wd::parental_control
