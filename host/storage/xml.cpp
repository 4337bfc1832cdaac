/*
 * Parses an XML text with Boost and copies the result into nodes that are walked by index or by
 * name. ParseXml makes the root, whose constructor makes its children in turn, so the whole tree
 * stands before the first query and needs nothing of Boost's tree afterwards.
 */
#include "host/storage/xml.h"

#include <map>
#include <sstream>

#include <boost/property_tree/xml_parser.hpp>

#include "host/core/service.h"
#include "qor/text/cast.h"

namespace host {
namespace {

using boost::property_tree::ptree;
using wd::data_storage_reader::IXmlStorageNode;

class XmlNode : public qor::SimpleObjectBase<IXmlStorageNode> {
public:
    // The element's own text goes under the empty name, beside the attributes: text x with
    // attribute b of 1 gives "" as x and "b" as 1.
    XmlNode(std::string name, const ptree& element) : name_(std::move(name)), values_{{"", element.data()}} {
        for (const auto& [childName, child] : element) {
            // Boost gathers the attributes in a pseudo-child of this name, which as a node would
            // shift the indices and the count.
            if (childName != "<xmlattr>") {
                children_.push_back(Make<XmlNode>(childName, child));
                continue;
            }
            for (const auto& [attribute, value] : child) values_.emplace(attribute, value.data());
        }
    }

    qor::ResultCode GetNode(uint32_t index, IXmlStorageNode** child) override {
        if (index >= children_.size()) return qor::result::InvalidIndex;
        HandOut(*children_[index], child);
        return qor::result::Ok;
    }

    qor::ResultCode GetNodeByName(const char* name, IXmlStorageNode** child) override {
        // Of several children with one name the first in document order is taken; the rest are
        // reached by index.
        const auto found = std::ranges::find_if(children_, [&](const auto& node) { return node->name_ == name; });
        if (found == children_.end()) return qor::result::PathNotFound;
        HandOut(**found, child);
        return qor::result::Ok;
    }

    qor::ResultCode GetName(char* buffer, uint32_t* size) override {
        // The size includes the terminator: a name of 4 characters needs 5, and a size of 4 is
        // refused and left as it was.
        if (name_.size() >= *size) return qor::result::BufferTooSmall;
        *size = static_cast<uint32_t>(name_.size() + 1);
        std::copy_n(name_.c_str(), *size, buffer);
        return qor::result::Ok;
    }

    qor::ResultCode GetNodesCount(uint32_t* count) override {
        *count = static_cast<uint32_t>(children_.size());
        return qor::result::Ok;
    }

    qor::ResultCode GetValue(const char* name, qor::types::variant_t* value, uint32_t) override {
        const auto found = values_.find(name);
        if (found == values_.end()) return qor::result::NotFound;
        return qor::Boundary(nullptr, [&] { value->Assign(qor::text::NarrowToWide(found->second)); });
    }

private:
    std::string name_;
    std::map<std::string, std::string, std::less<>> values_;
    std::vector<qor::objptr_t<XmlNode>> children_;
};

}  // namespace

qor::objptr_t<IXmlStorageNode> ParseXml(const std::string& document) {
    ptree tree;
    try {
        std::istringstream stream(document);
        // Comments would otherwise enter the tree as entries, and one beside the root would fail
        // the count below.
        read_xml(stream, tree, boost::property_tree::xml_parser::no_comments);
    } catch (const boost::property_tree::xml_parser_error& error) {
        throw qor::ResultCodeException(qor::result::BasesCorrupted, qor::text::NarrowToWide(error.what()));
    }
    if (tree.size() != 1) throw qor::ResultCodeException(qor::result::BasesCorrupted, u"not one root element");
    return Make<XmlNode>(tree.front().first, tree.front().second);
}

}  // namespace host
