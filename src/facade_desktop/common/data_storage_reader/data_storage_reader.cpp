#include "facade_desktop/common/data_storage_reader/data_storage_reader.h"

#include <algorithm>

#include "qor/services.h"
#include "qor/text/ascii.h"
#include "qor/trace.h"

namespace wd::data_storage_reader {
namespace {

using qor::TraceLevel;

template <class I>
qor::objptr_t<I> RequireService(qor::IServiceLocator* locator) {
    qor::objptr_t<I> service;
    qor::CheckResult(qor::detail::Locate(locator, 0, service), u"the host has no such storage service");
    return service;
}

bool FitsMask(const qor::WString& name, const qor::WString& mask) {
    return std::ranges::equal(name, mask, [](char16_t character, char16_t wanted) {
        return wanted == u'?' ? qor::text::IsAsciiDigit(character) : character == wanted;
    });
}

/// A directory of a storage, whose reading is traced in the name of `function`.
class Directory {
public:
    Directory(IDataStorage& storage, const qor::WString& path, qor::ITracer* tracer, const char* function)
        : storage_(storage), path_(path), tracer_(tracer), function_(function) {}

    qor::Vector<StorageItem> Items() const {
        auto items = qor::Fetch(storage_, &IDataStorage::GetItems, path_);
        QOR_TRACE(tracer_, TraceLevel::Progress) << function_ << " GetItems: found " << items.size() << " items";
        return items;
    }

    qor::objptr_t<IFile> Open(const qor::WString& name) const {
        QOR_TRACE(tracer_, TraceLevel::Progress) << function_ << " Start reading for item: " << name;
        const qor::WString itemPath = path_ + (path_.view().ends_with(u'/') ? u"" : u"/") + name;
        auto file = qor::Fetch(storage_, &IDataStorage::OpenItem, itemPath, NoOptions);
        QOR_TRACE(tracer_, TraceLevel::Progress) << function_ << " Read is ended for item: " << name;
        return file;
    }

private:
    IDataStorage& storage_;
    const qor::WString& path_;
    qor::ITracer* const tracer_;
    const char* const function_;
};

}  // namespace

qor::WString GetComponentStoragePath(qor::IServiceLocator* locator, const qor::WString& componentName) {
    qor::Check(locator && !componentName.empty(), u"no locator or no component name");
    const auto tracer = qor::TryGetInterface<qor::ITracer>(locator);
    QOR_TRACE(tracer, TraceLevel::Progress) << "wd::data_storage_reader::GetComponentStoragePath"
                                            << " component name = " << componentName;

    const auto components = RequireService<IComponentStorageLocator>(locator);
    const qor::WString key = qor::Fetch(*components, &IComponentStorageLocator::GetComponentKey, componentName);
    return qor::Fetch(*components, &IComponentStorageLocator::GetStoragePath, key);
}

qor::objptr_t<IDataStorage> OpenStorage(qor::IServiceLocator* locator, const qor::WString& path) {
    qor::Check(locator);
    return qor::Fetch(*RequireService<IStorageFileOpener>(locator), &IStorageFileOpener::OpenStorage, path, NoOptions);
}

qor::objptr_t<IDataStorage> OpenComponentStorage(qor::IServiceLocator* locator, const qor::WString& componentName,
                                                 qor::WString* path) {
    qor::WString found = GetComponentStoragePath(locator, componentName);
    auto storage = OpenStorage(locator, found);
    if (path) *path = std::move(found);
    return storage;
}

qor::objptr_t<IFile> OpenFileFromStorage(qor::IServiceLocator* locator, IDataStorage* storage,
                                         const qor::WString& directory, const qor::WString& name) {
    constexpr const char* function = "wd::data_storage_reader::OpenFileFromStorage";
    qor::Check(locator && storage && !name.empty(), u"no locator, storage or item name");
    const auto tracer = qor::TryGetInterface<qor::ITracer>(locator);
    QOR_TRACE(tracer, TraceLevel::Progress) << function << " directory = " << directory << ", filename = " << name;

    const Directory source(*storage, directory, tracer.get(), function);
    for (const StorageItem& item : source.Items()) {
        if (item.name == name) return source.Open(name);
    }
    QOR_TRACE(tracer, TraceLevel::Error) << "file not found in storage: " << name;
    throw qor::ResultCodeException(qor::result::NotFound, u"no such item in the storage");
}

qor::objptr_t<IFile> ReadUnpackedFileFromStorage(qor::IServiceLocator* locator, IDataStorage* storage,
                                                 const qor::WString& directory, const qor::WString& name) {
    const auto file = OpenFileFromStorage(locator, storage, directory, name);
    auto unpacked =
        qor::Fetch(*RequireService<IStorageItemUnpacker>(locator), &IStorageItemUnpacker::Unpack, file.get());
    const auto tracer = qor::GetInterface<qor::ITracer>(locator);
    QOR_TRACE(tracer, TraceLevel::Progress) << "wd::data_storage_reader::ReadUnpackedFileFromStorage"
                                            << " Unpack is ended for item " << name;
    return unpacked;
}

void ReadUnpackedFilesFromStorage(qor::IServiceLocator* locator, IDataStorage* storage, const qor::WString& directory,
                                  const qor::WString& mask, Files& files) {
    constexpr const char* function = "wd::data_storage_reader::ReadUnpackedFilesFromStorage";
    qor::Check(locator && storage && !mask.empty(), u"no locator, storage or mask");
    files.clear();

    const auto tracer = qor::TryGetInterface<qor::ITracer>(locator);
    const Directory source(*storage, directory, tracer.get(), function);
    const auto items = source.Items();
    const auto unpacker = RequireService<IStorageItemUnpacker>(locator);
    for (const StorageItem& item : items) {
        if (!FitsMask(item.name, mask)) continue;
        auto unpacked = qor::Fetch(*unpacker, &IStorageItemUnpacker::Unpack, source.Open(item.name).get());
        QOR_TRACE(tracer, TraceLevel::Progress) << function << " Unpack is ended for item: " << item.name;
        files.push_back(std::move(unpacked));
    }
    QOR_TRACE(tracer, TraceLevel::Progress)
        << function << " succeeded, found " << files.size() << " matched files with " << mask << " mask";
}

}  // namespace wd::data_storage_reader
