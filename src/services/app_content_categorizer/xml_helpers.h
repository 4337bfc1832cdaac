#pragma once

#include "api/data_storage.h"
#include "qor/objptr.h"
#include "qor/rtl/exceptions.h"

namespace wd::helpers {

/// Damage of a database, as opposed to any other failure. Its texts are those of its base.
struct DataBaseParsingError : qor::ResultCodeException {
    using ResultCodeException::ResultCodeException;
};

/// Raises `DataBaseParsingError` with `message` for a failure.
void CheckParsed(qor::ResultCode result, const char16_t* message,
                 std::source_location where = std::source_location::current());

// All of these raise `DataBaseParsingError`.
namespace xml_helpers {

using Node = data_storage_reader::IXmlStorageNode;

qor::objptr_t<Node> GetNode(Node& parent, const char* name);
qor::objptr_t<Node> GetNode(Node& parent, uint32_t index);

/// Null when there is no such child. Any other failure raises with `message`.
qor::objptr_t<Node> FindNode(Node& parent, const char* name, const char16_t* message);
uint32_t GetNodesCount(Node& parent);

/// False, too, when the name cannot be read.
bool HasName(Node& node, std::string_view name);

qor::WString GetString16Value(Node& node, const char* name);

/// Decimal digits after an optional sign; a negative number wraps around.
uint32_t ExtractNumericAttribute(Node& node, const char* name);

}  // namespace xml_helpers
}  // namespace wd::helpers
