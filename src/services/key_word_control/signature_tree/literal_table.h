#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "services/key_word_control/signature_tree/signature_tree.h"

namespace wd::services::key_word_control::signature_tree {

/// The Aho-Corasick automaton of a tree of literals. It finds what a searcher finds, with one look-up for each byte
/// whatever the text. Immutable, and independent of its tree.
class LiteralTable {
public:
    /// Where a stream stands between two buffers.
    using State = uint32_t;
    static constexpr State Start = 0;

    static constexpr size_t MaxBytes = 16 << 20;

    /// Null for a tree that is empty, has other elements than literals, or would need more than `MaxBytes`.
    static std::unique_ptr<const LiteralTable> Derive(const TreeContext& tree);

    /// Calls `found(id, end)` for every match, in the order of `end`, the offset in `data` after its last byte.
    template <class Found>
    [[nodiscard]] State Search(State state, std::span<const uint8_t> data, Found found) const {
        for (size_t offset = 0; offset < data.size(); ++offset) {
            state = columns_[data[offset]][state];
            if (state & EndsMatch) [[unlikely]] {
                state &= ~EndsMatch;
                for (uint32_t match = firstMatch_[state]; match != NoMatch; match = matches_[match].next) {
                    found(matches_[match].id, offset + 1);
                }
            }
        }
        return state;
    }

private:
    struct Trie;

    /// The signatures that end in one state are chained from the longest to the shortest.
    struct Match {
        uint32_t id;
        uint32_t next;
    };

    static constexpr State EndsMatch = 0x80000000;  ///< Marks a transition into a state that has matches.
    static constexpr uint32_t NoMatch = 0xffffffff;

    explicit LiteralTable(const Trie& trie);

    /// A column for each byte that the signatures use, and one for all others. States are numbered by depth, so the
    /// few in which a text spends its time share cache lines.
    std::vector<State> transitions_;
    std::array<State*, 256> columns_{};

    std::vector<uint32_t> firstMatch_;
    std::vector<Match> matches_;
};

}  // namespace wd::services::key_word_control::signature_tree
