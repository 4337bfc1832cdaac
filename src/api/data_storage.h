#pragma once

#include "qor/interfaces.h"
#include "qor/types/string.h"
#include "qor/types/variant.h"
#include "qor/types/vector.h"

// The product keeps its databases as packed XML files in storages, one for each component, and replaces them while
// it runs. A file is opened, then unpacked, and then turned into a tree of nodes.

namespace wd::data_storage_reader {

/// The content of an item, packed or unpacked. Tutelix only hands it from one service of the host's to the next.
struct IFile : qor::IObject {};

using Files = qor::Vector<qor::objptr_t<IFile>>;

struct StorageItem {
    qor::WString name;
    uint64_t reserved = 0;
};

/// The only value that Tutelix passes for the `options` of the operations below.
inline constexpr uint32_t NoOptions = 0;

struct IDataStorage : qor::IObject {
    /// `path` is the directory, "/" and the name.
    virtual qor::ResultCode OpenItem(const qor::WString& path, uint32_t options, IFile** file) = 0;
    QOR_UNUSED_SLOT(4)
    QOR_UNUSED_SLOT(5)
    virtual qor::ResultCode GetItems(const qor::WString& directory, qor::Vector<StorageItem>* items) = 0;
};

struct IComponentStorageLocator : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x40aa486a;

    QOR_UNUSED_SLOT(3)
    virtual qor::ResultCode GetComponentKey(const qor::WString& componentName, qor::WString* key) = 0;
    virtual qor::ResultCode GetStoragePath(const qor::WString& key, qor::WString* path) = 0;
};

struct IStorageFileOpener : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x2f9aa482;

    virtual qor::ResultCode OpenStorage(const qor::WString& path, uint32_t options, IDataStorage** storage) = 0;
};

struct IStorageItemUnpacker : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xda859bd3;

    virtual qor::ResultCode Unpack(IFile* file, IFile** unpacked) = 0;
};

struct IXmlStorageNode : qor::IObject {
    /// The size of the buffer for `GetName`.
    static constexpr uint32_t NameCapacity = 128;

    QOR_UNUSED_SLOT(3)
    QOR_UNUSED_SLOT(4)
    virtual qor::ResultCode GetNode(uint32_t index, IXmlStorageNode** child) = 0;

    /// `PathNotFound` or `NotFound` when there is no such child.
    virtual qor::ResultCode GetNodeByName(const char* name, IXmlStorageNode** child) = 0;

    /// Writes a terminated text. `*size` is the size of the buffer, and then of what was written.
    virtual qor::ResultCode GetName(char* buffer, uint32_t* size) = 0;
    virtual qor::ResultCode GetNodesCount(uint32_t* count) = 0;
    QOR_UNUSED_SLOT(9)
    QOR_UNUSED_SLOT(10)
    QOR_UNUSED_SLOT(11)
    QOR_UNUSED_SLOT(12)
    QOR_UNUSED_SLOT(13)

    /// An attribute, or for the name "" the node's own value.
    virtual qor::ResultCode GetValue(const char* name, qor::types::variant_t* value, uint32_t options) = 0;
};

}  // namespace wd::data_storage_reader

namespace wd::helpers {

/// The only `mode` in which Tutelix opens an XML storage. What it means is the host's affair.
inline constexpr uint32_t XmlStorageMode = 1;

struct IXmlStorageOpener : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x47eaa67d;

    /// To be asked of the locator.
    static constexpr uint32_t instance = 0x6332d8fd;

    QOR_UNUSED_SLOT(3)
    virtual qor::ResultCode OpenXmlStorage(data_storage_reader::IFile* unpacked, uint32_t mode,
                                           data_storage_reader::IXmlStorageNode** root) = 0;
};

namespace io_adapters {

struct IXmlStorageUnsqueezer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x570372fa;

    QOR_UNUSED_SLOT(3)
    QOR_UNUSED_SLOT(4)
    virtual qor::ResultCode Unsqueeze(data_storage_reader::IFile* unpacked, uint32_t mode,
                                      data_storage_reader::IXmlStorageNode** root) = 0;
};

}  // namespace io_adapters
}  // namespace wd::helpers

namespace storage {

/// An update in two steps, for those who subscribe to a storage. Any thread.
struct IDataStorageEvents : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x440dce29;

    /// `storage` holds the new content. A failure says that it is of no use.
    virtual qor::ResultCode VerifyStorage(wd::data_storage_reader::IDataStorage* storage, const void* reserved) = 0;
    virtual qor::ResultCode ChangesCommited(wd::data_storage_reader::IDataStorage* storage, const void* reserved) = 0;
};

}  // namespace storage

namespace wd {

struct IDataStorageSubscription : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x6a3dbfec;

    virtual qor::ResultCode Subscribe(const qor::WString& storagePath, storage::IDataStorageEvents* events) = 0;
    virtual qor::ResultCode Unsubscribe(const qor::WString& storagePath, storage::IDataStorageEvents* events) = 0;
};

}  // namespace wd

// For a class whose data the host itself loads and updates. It makes these calls one at a time.
namespace app_core::service_manager {

struct IStorageObjectState : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x9d8a55fb;

    /// Once, before the object is put to use.
    virtual qor::ResultCode LoadBases(wd::data_storage_reader::IDataStorage* storage) = 0;
};

struct IStorageUpdateDelegate : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x08d05dd5;

    /// Reads the new data, which takes effect only with `CommitUpdate`.
    virtual qor::ResultCode PrepareUpdate(wd::data_storage_reader::IDataStorage* storage) = 0;
    virtual qor::ResultCode CommitUpdate() = 0;
    virtual qor::ResultCode RollbackUpdate() = 0;
};

}  // namespace app_core::service_manager
