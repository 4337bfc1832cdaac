#include "host/storage/data_storage.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <boost/algorithm/string/trim.hpp>

#include "host/scenario/field.h"
#include "host/storage/xml.h"
#include "qor/text/cast.h"

namespace host {
namespace {

using namespace wd::data_storage_reader;
using app_core::service_manager::IStorageObjectState;
using app_core::service_manager::IStorageUpdateDelegate;

constexpr const char16_t* ComponentName = u"TUTELIX";
constexpr const char16_t* ComponentKey = u"tutelix";
constexpr const char16_t* StoragePath = u"bases/tutelix";

struct File : qor::SimpleObjectBase<IFile> {
    File(std::string content, bool isUnpacked) : content(std::move(content)), isUnpacked(isUnpacked) {}

    const std::string content;
    const bool isUnpacked;
};

std::string WithoutOuterSlashes(const qor::WString& path) {
    return boost::trim_copy_if(qor::text::WideToStdString(path), [](char character) { return character == '/'; });
}

class Storage : public qor::SimpleObjectBase<IDataStorage> {
public:
    explicit Storage(DataStorage::Items items) : items_(std::move(items)) {}

    qor::ResultCode OpenItem(const qor::WString& path, uint32_t, IFile** file) override {
        return qor::Boundary(nullptr, [&] {
            const auto found = items_.find(WithoutOuterSlashes(path));
            if (found == items_.end() || path.find(u"//") != path.npos) return qor::result::FileNotFound;
            *file = Make<File>(found->second, false).detach();
            return qor::result::Ok;
        });
    }

    qor::ResultCode GetItems(const qor::WString& directory, qor::Vector<StorageItem>* items) override {
        return qor::Boundary(nullptr, [&] {
            const std::string prefix = directory.empty() ? "" : WithoutOuterSlashes(directory) + '/';
            items->clear();
            for (const auto& [name, content] : items_) {
                if (!name.starts_with(prefix) || name.find('/', prefix.size()) != name.npos) continue;
                items->push_back({qor::text::NarrowToWide(name.substr(prefix.size()))});
            }
        });
    }

private:
    const DataStorage::Items items_;
};

std::string ReadFile(const std::filesystem::path& path, const Field& namedBy) {
    std::error_code error;
    // Opening a FIFO or a device would wait for a writer, and the host with it.
    if (!std::filesystem::is_regular_file(path, error)) namedBy.Fail("is not a file that can be read");
    const std::ifstream file(path, std::ios::binary);
    if (!file) namedBy.Fail("cannot be read");
    return (std::ostringstream() << file.rdbuf()).str();
}

/// A file's name, {"xml": "..."}, or false for no item.
std::optional<std::string> ReadContent(const Field& item) {
    if (item.IsText()) return ReadFile(item.Path(), item);
    if (item.IsObject()) return item["xml"].Text();
    if (item.Flag()) item.Fail("expected a file, an object or false");
    return std::nullopt;
}

}  // namespace

qor::ResultCode DataStorage::Components::GetComponentKey(const qor::WString& componentName, qor::WString* key) {
    return Serve([&] {
        *key = ComponentKey;
        return componentName == ComponentName ? qor::result::Ok : qor::result::NotFound;
    });
}

qor::ResultCode DataStorage::Components::GetStoragePath(const qor::WString& key, qor::WString* path) {
    return Serve([&] {
        *path = StoragePath;
        return key == ComponentKey ? qor::result::Ok : qor::result::NotFound;
    });
}

qor::ResultCode DataStorage::Opener::OpenStorage(const qor::WString& path, uint32_t, IDataStorage** storage) {
    return Serve([&] {
        if (path != StoragePath) return qor::result::PathNotFound;
        *storage = owner.Open().detach();
        return qor::result::Ok;
    });
}

qor::ResultCode DataStorage::Unpacker::Unpack(IFile* file, IFile** unpacked) {
    return Serve([&] { *unpacked = MakeFile(static_cast<File*>(file)->content).detach(); });
}

qor::ResultCode DataStorage::XmlOpener::OpenXmlStorage(IFile* unpacked, uint32_t, IXmlStorageNode** root) {
    return Serve([&] {
        const File& file = static_cast<File&>(*unpacked);
        if (!file.isUnpacked) return qor::result::InvalidSignature;
        *root = ParseXml(file.content).detach();
        return qor::result::Ok;
    });
}

qor::ResultCode DataStorage::Subscription::Subscribe(const qor::WString& path, storage::IDataStorageEvents* events) {
    return Serve([&] {
        if (path != StoragePath) return qor::result::PathNotFound;
        subscribers.Update([&](auto& all) { all.emplace_back(events); });
        return qor::result::Ok;
    });
}

qor::ResultCode DataStorage::Subscription::Unsubscribe(const qor::WString& path, storage::IDataStorageEvents* events) {
    return Serve([&] {
        size_t removed = 0;
        if (path == StoragePath) subscribers.Update([&](auto& all) { removed = std::erase(all, events); });
        return removed ? qor::result::Ok : qor::result::NotFound;
    });
}

DataStorage::DataStorage(Host& host) : host_(host) {
    host.locator.Provide<IComponentStorageLocator>(components);
    host.locator.Provide<IStorageFileOpener>(opener);
    host.locator.Provide<IStorageItemUnpacker>(unpacker);
    host.locator.Provide<wd::helpers::IXmlStorageOpener>(xmlOpener, wd::helpers::IXmlStorageOpener::instance);
    host.locator.Provide<wd::helpers::io_adapters::IXmlStorageUnsqueezer>(xmlOpener);
    host.locator.Provide<wd::IDataStorageSubscription>(subscription);
}

void DataStorage::SetItem(const std::string& name, std::string content) {
    items_.Update([&](Items& items) { items[name] = std::move(content); });
}

qor::ResultCode DataStorage::Update(const Changes& changes) {
    const std::lock_guard guard(updateLock_);
    Items items = *items_.Get();
    std::vector<IStorageUpdateDelegate*> delegates;
    for (const auto& [name, content] : changes) {
        items.erase(name);
        if (content) items[name] = *content;
        const auto [first, last] = attached_.equal_range(name);
        for (auto entry = first; entry != last; ++entry) delegates.push_back(entry->second.get());
    }
    const auto changed = Open(items);
    const auto subscribers = subscription.subscribers.Get();

    const qor::ResultCode answer = qor::Boundary(nullptr, [&] {
        for (const auto& delegate : delegates) qor::CheckResult(delegate->PrepareUpdate(changed.get()));
        for (const auto& subscriber : *subscribers) qor::CheckResult(subscriber->VerifyStorage(changed.get(), nullptr));
    });
    if (qor::Failed(answer)) {
        for (const auto& delegate : delegates) delegate->RollbackUpdate();
        return answer;
    }

    items_.Set(std::move(items));
    for (const auto& delegate : delegates) delegate->CommitUpdate();
    for (const auto& subscriber : *subscribers) subscriber->ChangesCommited(changed.get(), nullptr);
    return qor::result::Ok;
}

void DataStorage::Attach(qor::IObject& object, const std::string& item) {
    const std::lock_guard guard(updateLock_);
    if (HasItem(item))
        qor::CheckResult(qor::query_interface_cast<IStorageObjectState>(&object)->LoadBases(Open().get()));
    attached_.emplace(item, qor::query_interface_cast<IStorageUpdateDelegate>(&object));
}

qor::objptr_t<IDataStorage> DataStorage::Open(Items items) {
    return Make<Storage>(std::move(items));
}

qor::objptr_t<IFile> DataStorage::MakeFile(std::string content) {
    return Make<File>(std::move(content), true);
}

void DataStorage::Configure(const Field& scenario) {
    const Field folder = scenario["storage"];
    if (!folder) return;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path(), error)) {
        if (entry.is_regular_file()) SetItem(entry.path().filename().string(), ReadFile(entry.path(), folder));
    }
    if (error) folder.Fail("no such folder");
}

Effect DataStorage::Read(const Field& step) {
    if (!step["update"]) return {};
    Changes changes;
    std::string event = "update of";
    for (const Field& item : step["update"].Members()) {
        event += (changes.empty() ? " " : ", ") + item.Name();
        changes[item.Name()] = ReadContent(item);
    }
    return [this, event, changes] {
        const size_t line = host_.transcript.Add("", event);
        const qor::ResultCode answer = Update(changes);
        if (qor::Failed(answer)) host_.transcript.Append(line, "  ->  refused: " + DescribeResult(answer));
    };
}

void DataStorage::ReleaseModuleObjects() {
    subscription.subscribers.Set({});
    const std::lock_guard guard(updateLock_);
    attached_.clear();
}

}  // namespace host
