#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/key_word_service.h"
#include "qor/types/byte_range.h"
#include "services/key_word_control/signature_tree/literal_table.h"

namespace wd::services::key_word_control {

/// The form in which words are compared; a search folds the case of a text in the same way. It has the length of
/// `text`.
std::u16string ToLowerCase(std::u16string text);

/// The UTF-16LE bytes of `text`.
qor::ByteRange BytesOf(std::u16string_view text);

/// A list of key words as signatures, whose ids are the words' positions counted from 1. Immutable.
class TreesearchTree {
public:
    /// Raises for a word that occurs twice.
    explicit TreesearchTree(const KeyWords& keyWords);

    bool IsEmpty() const { return isEmpty_; }
    const KeyWordInfo& GetKeyWord(uint32_t id) const;

    /// Not for an empty tree.
    const signature_tree::LiteralTable& GetLiteralTable() const { return *table_; }

private:
    using Tree = std::unique_ptr<signature_tree::TreeContext, qor::ResultCode (*)(signature_tree::TreeContext*)>;

    void AddKeyWords(signature_tree::TreeContext& tree);

    const std::vector<KeyWordInfo> keyWords_;
    std::unique_ptr<const signature_tree::LiteralTable> table_;
    bool isEmpty_ = true;
};

}  // namespace wd::services::key_word_control
