#pragma once

#include <map>
#include <optional>

#include "api/data_storage.h"
#include "host/core/host.h"
#include "qor/system/sync/snapshot.h"

namespace host {

/// The storage of the one component "TUTELIX". Plain XML files stand for the packed ones, and are kept in memory.
/// Field: "storage". Step: "update".
class DataStorage : public Feature {
public:
    /// Name, as "file" or "directory/file", to content.
    using Items = std::map<std::string, std::string>;

    /// An item without content is removed.
    using Changes = std::map<std::string, std::optional<std::string>>;

    explicit DataStorage(Host& host);

    /// Tells nobody.
    void SetItem(const std::string& name, std::string content);
    bool HasItem(const std::string& name) const { return items_.Get()->contains(name); }

    /// Shows the changed storage to the subscribers and the attached objects, and commits it unless one of them
    /// refuses. Returns that refusal. Any thread.
    qor::ResultCode Update(const Changes& changes);

    /// Has an object of the module's load its data from `item` now, and again whenever an update brings that item.
    /// Without the item the object stays empty until then.
    void Attach(qor::IObject& object, const std::string& item);

    /// The storage as it stands, or one that holds `items`.
    qor::objptr_t<wd::data_storage_reader::IDataStorage> Open() const { return Open(*items_.Get()); }
    static qor::objptr_t<wd::data_storage_reader::IDataStorage> Open(Items items);

    /// An unpacked file with that content.
    static qor::objptr_t<wd::data_storage_reader::IFile> MakeFile(std::string content);

    void Configure(const Field& scenario) override;
    std::vector<std::string_view> StepKinds() const override { return {"update"}; }
    Effect Read(const Field& step) override;
    void ReleaseModuleObjects() override;

    struct Components : Service<wd::data_storage_reader::IComponentStorageLocator> {
        qor::ResultCode GetComponentKey(const qor::WString& componentName, qor::WString* key) override;
        qor::ResultCode GetStoragePath(const qor::WString& key, qor::WString* path) override;
    } components;

    struct Opener : Service<wd::data_storage_reader::IStorageFileOpener> {
        explicit Opener(const DataStorage& owner) : owner(owner) {}
        qor::ResultCode OpenStorage(const qor::WString& path, uint32_t options,
                                    wd::data_storage_reader::IDataStorage** storage) override;

        const DataStorage& owner;
    } opener{*this};

    struct Unpacker : Service<wd::data_storage_reader::IStorageItemUnpacker> {
        qor::ResultCode Unpack(wd::data_storage_reader::IFile* file,
                               wd::data_storage_reader::IFile** unpacked) override;
    } unpacker;

    struct XmlOpener : Service<wd::helpers::IXmlStorageOpener, wd::helpers::io_adapters::IXmlStorageUnsqueezer> {
        qor::ResultCode OpenXmlStorage(wd::data_storage_reader::IFile* unpacked, uint32_t mode,
                                       wd::data_storage_reader::IXmlStorageNode** root) override;
        qor::ResultCode Unsqueeze(wd::data_storage_reader::IFile* unpacked, uint32_t mode,
                                  wd::data_storage_reader::IXmlStorageNode** root) override {
            return OpenXmlStorage(unpacked, mode, root);
        }
    } xmlOpener;

    struct Subscription : Service<wd::IDataStorageSubscription> {
        qor::ResultCode Subscribe(const qor::WString& path, storage::IDataStorageEvents* events) override;
        qor::ResultCode Unsubscribe(const qor::WString& path, storage::IDataStorageEvents* events) override;

        qor::sync::Snapshot<std::vector<qor::objptr_t<storage::IDataStorageEvents>>> subscribers;
    } subscription;

private:
    Host& host_;
    qor::sync::Snapshot<Items> items_;

    std::mutex updateLock_;
    std::multimap<std::string, qor::objptr_t<app_core::service_manager::IStorageUpdateDelegate>> attached_;
};

}  // namespace host
