#pragma once

#include "api/data_storage.h"
#include "qor/services.h"

namespace wd::helpers::io_adapters {

/// The root node of an unpacked file. Raises when the host cannot make it.
inline qor::objptr_t<data_storage_reader::IXmlStorageNode> UnsqueezeToXmlStorage(qor::IServiceLocator* locator,
                                                                                 data_storage_reader::IFile* unpacked) {
    return qor::Fetch(*qor::GetInterface<IXmlStorageUnsqueezer>(locator), &IXmlStorageUnsqueezer::Unsqueeze, unpacked,
                      XmlStorageMode);
}

}  // namespace wd::helpers::io_adapters
