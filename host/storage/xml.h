#pragma once

#include <string>

#include "api/data_storage.h"
#include "qor/objptr.h"

namespace host {

/// The document's top element as a tree of nodes, whose values are all UTF-16 texts. Raises `ResultCodeException` with
/// `BasesCorrupted` for what is not XML.
qor::objptr_t<wd::data_storage_reader::IXmlStorageNode> ParseXml(const std::string& document);

}  // namespace host
