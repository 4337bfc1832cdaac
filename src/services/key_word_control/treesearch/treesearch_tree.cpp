#include "services/key_word_control/treesearch/treesearch_tree.h"

#include <bit>
#include <cstdlib>

#include "platform/unicode.h"
#include "qor/rtl/error_handling.h"
#include "qor/text/format.h"

namespace wd::services::key_word_control {
namespace {

using namespace signature_tree;

constexpr TreeAllocator HeapAllocator = {
    .context = nullptr,
    .alloc = [](void*, size_t size) { return std::calloc(1, size); },
    .realloc = [](void*, void* block, size_t size) { return std::realloc(block, size); },
    .free = [](void*, void* block) { std::free(block); },
};

void CheckEngine(qor::ResultCode result, const char16_t* failure,
                 std::source_location where = std::source_location::current()) {
    if (qor::Succeeded(result)) return;
    qor::WString message(failure);
    qor::FormatInteger(message, result, {.width = 8, .base = 16});
    throw qor::RuntimeError(std::move(message), where);
}

TreeContext* NewTree() {
    TreeContext* tree = nullptr;
    CheckEngine(TreeInit(&HeapAllocator, &tree), u"TreeInit failed ");
    return tree;
}

std::vector<uint8_t> MakeSignature(qor::ByteRange raw) {
    const auto rawSize = static_cast<uint32_t>(raw.size());
    uint32_t size = 0;
    CheckEngine(TreeConvertRaw2Signature(raw.first, rawSize, nullptr, 0, &size),
                u"TreeConvertRaw2Signature on get signature size failed ");
    std::vector<uint8_t> signature(size);
    CheckEngine(TreeConvertRaw2Signature(raw.first, rawSize, signature.data(), size, nullptr),
                u"TreeConvertRaw2Signature failed ");
    return signature;
}

/// Built once, as the lower case of a unit can be costly to ask the system for.
const LiteralTable::Folding& LowerCaseFolding() {
    static const auto folding = [] {
        auto lower = std::make_unique<LiteralTable::Folding>();
        for (size_t unit = 0; unit < lower->size(); ++unit) {
            (*lower)[unit] = platform::ToLower(static_cast<char16_t>(unit));
        }
        return lower;
    }();
    return *folding;
}

}  // namespace

std::u16string ToLowerCase(std::u16string text) {
    for (char16_t& unit : text) unit = platform::ToLower(unit);
    return text;
}

qor::ByteRange BytesOf(std::u16string_view text) {
    static_assert(std::endian::native == std::endian::little);
    return qor::ByteRange::Of(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size() * sizeof(char16_t)));
}

TreesearchTree::TreesearchTree(const KeyWords& keyWords) : keyWords_(keyWords.begin(), keyWords.end()) {
    const Tree tree(NewTree(), TreeDone);
    AddKeyWords(*tree);
    // Every signature of a word is literal and of whole units, so the tree has a table unless its words hold every
    // unit there is. The table folds the case of a text as that of the words was folded, and needs the tree no more.
    table_ = LiteralTable::Derive(*tree, &LowerCaseFolding());
    qor::Check(isEmpty_ || table_, u"the tree of key words has no table");
}

void TreesearchTree::AddKeyWords(TreeContext& tree) {
    for (uint32_t id = 1; id <= keyWords_.size(); ++id) {
        const qor::WString& word = GetKeyWord(id).keyWord;
        if (word.empty()) continue;
        const std::vector<uint8_t> signature = MakeSignature(BytesOf(ToLowerCase(std::u16string(word))));
        CheckEngine(TreeAddSignature(&tree, signature.data(), static_cast<uint32_t>(signature.size()), id, nullptr),
                    u"TreeAddSignature failed ");
        isEmpty_ = false;
    }
}

const KeyWordInfo& TreesearchTree::GetKeyWord(uint32_t id) const {
    qor::Check(id >= 1 && id <= keyWords_.size(), u"no key word with that id");
    return keyWords_[id - 1];
}

}  // namespace wd::services::key_word_control
