#include "services/app_content_categorizer/xml_helpers.h"

#include <boost/lexical_cast/try_lexical_convert.hpp>

#include "qor/rtl/error_handling.h"
#include "qor/text/cast.h"

namespace wd::helpers {

void CheckParsed(qor::ResultCode result, const char16_t* message, std::source_location where) {
    if (qor::Failed(result)) throw DataBaseParsingError(result, message, where);
}

namespace xml_helpers {

qor::objptr_t<Node> GetNode(Node& parent, const char* name) {
    qor::objptr_t<Node> child;
    CheckParsed(parent.GetNodeByName(name, child.put()), u"GetNode");
    qor::Check(child, u"a node without the child that it names");
    return child;
}

qor::objptr_t<Node> GetNode(Node& parent, uint32_t index) {
    qor::objptr_t<Node> child;
    CheckParsed(parent.GetNode(index, child.put()), u"GetNode");
    qor::Check(child, u"a node without the child that it counts");
    return child;
}

qor::objptr_t<Node> FindNode(Node& parent, const char* name, const char16_t* message) {
    qor::objptr_t<Node> child;
    const qor::ResultCode answer = parent.GetNodeByName(name, child.put());
    if (answer == qor::result::PathNotFound || answer == qor::result::NotFound) return nullptr;
    CheckParsed(answer, message);
    return child;
}

uint32_t GetNodesCount(Node& parent) {
    uint32_t count = 0;
    CheckParsed(parent.GetNodesCount(&count), u"GetNodesCount");
    return count;
}

bool HasName(Node& node, std::string_view name) {
    char buffer[Node::NameCapacity + 1] = {};
    uint32_t size = Node::NameCapacity;
    return qor::Succeeded(node.GetName(buffer, &size)) && buffer == name;
}

qor::WString GetString16Value(Node& node, const char* name) {
    qor::types::variant_t value;
    CheckParsed(node.GetValue(name, &value, data_storage_reader::NoOptions), u"GetValue");
    if (const auto* text = value.get_if<qor::WString>()) return *text;
    throw DataBaseParsingError(qor::result::Ok, u"GetString16Value expect vtString16");
}

uint32_t ExtractNumericAttribute(Node& node, const char* name) {
    try {
        uint32_t number = 0;
        const std::string text = qor::text::WideToStdString(GetString16Value(node, name));
        if (boost::conversion::try_lexical_convert(text, number)) return number;
    } catch (const DataBaseParsingError&) {
        // An attribute that cannot be read is reported like one that is no number.
    }
    throw DataBaseParsingError(qor::result::Ok, u"ExtractNumericAttribute failed");
}

}  // namespace xml_helpers
}  // namespace wd::helpers
