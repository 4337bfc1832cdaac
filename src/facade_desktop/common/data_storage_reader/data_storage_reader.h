#pragma once

#include "api/data_storage.h"
#include "qor/objptr.h"

// Reading the product's data storage. A null pointer or an empty name raises `CheckFailedException`; a service that
// is absent or fails raises `CheckResultFailedException`.

namespace wd::data_storage_reader {

qor::WString GetComponentStoragePath(qor::IServiceLocator* locator, const qor::WString& componentName);

qor::objptr_t<IDataStorage> OpenStorage(qor::IServiceLocator* locator, const qor::WString& path);

qor::objptr_t<IDataStorage> OpenComponentStorage(qor::IServiceLocator* locator, const qor::WString& componentName,
                                                 qor::WString* path = nullptr);

/// The first item of exactly that name, still packed. Raises `ResultCodeException` with `NotFound` when there is none.
qor::objptr_t<IFile> OpenFileFromStorage(qor::IServiceLocator* locator, IDataStorage* storage,
                                         const qor::WString& directory, const qor::WString& name);

qor::objptr_t<IFile> ReadUnpackedFileFromStorage(qor::IServiceLocator* locator, IDataStorage* storage,
                                                 const qor::WString& directory, const qor::WString& name);

/// Replaces `files` with the items that fit `mask`, in the storage's order. Each "?" stands for a decimal digit.
void ReadUnpackedFilesFromStorage(qor::IServiceLocator* locator, IDataStorage* storage, const qor::WString& directory,
                                  const qor::WString& mask, Files& files);

}  // namespace wd::data_storage_reader
