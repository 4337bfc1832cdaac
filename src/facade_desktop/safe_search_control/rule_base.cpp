/*
 * Turns the rule file of a data storage into the two rule lists that the service searches.
 * ReadBasesFromStorage unpacks the file and parses it into a tree of named nodes; LoadRules then
 * walks the items under "SafeSearch" and "Items", and AddRule files each under the list that its
 * action id selects. Errors travel as exceptions, so a caller gets either a complete RuleBase or
 * none.
 */
#include "facade_desktop/safe_search_control/rule_base.h"

#include <cstdlib>
#include <optional>

#include "api/safe_search.h"
#include "facade_desktop/common/data_storage_reader/data_storage_reader.h"
#include "internal/helpers/io_adapters/unsqueeze_to_xml_storage.h"
#include "qor/text/cast.h"

namespace wd::safe_search_control {
namespace {

using data_storage_reader::IXmlStorageNode;
using enum qor::TraceLevel;

// Values of the "ActionId" node in the data file, so they must not be renumbered.
enum ActionId : long { RewriteUrl = 1, RewritePostData = 2 };

// A value that is not a wide string fails the read instead of being converted.
qor::WString ReadText(IXmlStorageNode& node, const char* name) {
    qor::types::variant_t value;
    qor::CheckResult(node.GetValue(name, &value, data_storage_reader::NoOptions));
    const auto* text = value.get_if<qor::WString>();
    qor::Check(text);
    return *text;
}

/// The nodes of this file go by their "name" attributes.
qor::objptr_t<IXmlStorageNode> FindChildNodeByName(IXmlStorageNode& node, const char16_t* key) {
    const uint32_t count = qor::Fetch(node, &IXmlStorageNode::GetNodesCount);
    for (uint32_t index = 0; index < count; ++index) {
        auto child = qor::Fetch(node, &IXmlStorageNode::GetNode, index);
        if (ReadText(*child, "name") == key) return child;
    }
    throw qor::ResultCodeException(qor::result::NotFound, key);
}

// The empty name asks for the value of the child node itself, where "name" would ask for its
// attribute.
std::string ReadChildNodeValue(IXmlStorageNode& node, const char16_t* key) {
    return qor::text::WideToStdString(ReadText(*FindChildNodeByName(node, key), ""));
}

void AddRule(qor::ITracer* tracer, IXmlStorageNode& item, Rules& rules) {
    const std::string maskText = ReadChildNodeValue(item, u"Mask");
    // Read before the mask is compiled, so an item without a "Rule" node fails the load even if
    // its mask is bad too.
    std::string rule = ReadChildNodeValue(item, u"Rule");

    // Only a bad mask costs its rule. Any other failure, such as memory running out, fails the whole base, so that
    // a rule is never lost without a word to the host.
    std::optional<Mask> mask;
    try {
        mask.emplace(maskText);
    } catch (const BadMask&) {
        QOR_TRACE(tracer, Warning) << "Rule skipped (mask incorrect): " << maskText;
        return;
    }
    rules.emplace_back(std::move(*mask), std::move(rule));
    QOR_TRACE(tracer, Progress) << "Rule added. Mask: " << maskText << ", maskRegex: " << Mask::MaskToRegex(maskText);
}

RuleBase LoadRules(qor::ITracer* tracer, IXmlStorageNode& root) {
    QOR_TRACE(tracer, Progress) << "Load bases...";
    const auto items = FindChildNodeByName(*FindChildNodeByName(root, u"SafeSearch"), u"Items");
    const uint32_t count = qor::Fetch(*items, &IXmlStorageNode::GetNodesCount);

    RuleBase base;
    for (uint32_t index = 0; index < count; ++index) {
        const auto item = qor::Fetch(*items, &IXmlStorageNode::GetNode, index);
        // Text without a leading number gives 0, which is neither action, so the item is skipped
        // like one of an unknown kind. A missing node raises instead.
        const long actionId = std::strtol(ReadChildNodeValue(*item, u"ActionId").c_str(), nullptr, 10);
        // Appending keeps the order of the file, on which the choice between several fitting rules
        // depends.
        if (actionId == RewriteUrl) AddRule(tracer, *item, base.urlRules);
        if (actionId == RewritePostData) AddRule(tracer, *item, base.postRules);
    }
    QOR_TRACE(tracer, Progress) << "Loaded bases. Count rules: " << base.urlRules.size() + base.postRules.size();
    return base;
}

}  // namespace

RuleBase ReadBasesFromStorage(const qor::ObjectRootEx& services, data_storage_reader::IDataStorage* storage) {
    qor::Check(storage);
    QOR_TRACE(services.Tracer(), Progress) << "Reading " << RuleBaseName << " from storage...";
    const auto file = data_storage_reader::ReadUnpackedFileFromStorage(services.Locator(), storage, u"",
                                                                       qor::text::NarrowToWide(RuleBaseName));
    QOR_TRACE(services.Tracer(), Progress) << "Reading " << RuleBaseName << " done";
    return LoadRules(services.Tracer(), *helpers::io_adapters::UnsqueezeToXmlStorage(services.Locator(), file.get()));
}

}  // namespace wd::safe_search_control
