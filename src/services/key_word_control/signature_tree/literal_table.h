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

    struct Hit {
        uint32_t id;
        size_t end;  ///< The offset in the buffer after the last byte.
    };

    static constexpr size_t MaxBytes = 16 << 20;

    /// Null for a tree that is empty, has other elements than literals, or would need more than `MaxBytes`.
    static std::unique_ptr<const LiteralTable> Derive(const TreeContext& tree);

    /// Moves `state` over the next buffer of a stream. The hits are in the order of their ends.
    std::vector<Hit> Search(State& state, std::span<const uint8_t> data) const;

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

    size_t SearchInLanes(State& state, std::span<const uint8_t> data, std::vector<Hit>& hits) const;
    State Step(State state, std::span<const uint8_t> data, size_t offset, std::vector<Hit>& hits) const;
    void AddHits(State state, size_t end, std::vector<Hit>& hits) const;

    /// A column for each byte that the signatures use, and one for all others. States are numbered by depth, so the
    /// few in which a text spends its time share cache lines.
    std::vector<State> transitions_;
    std::array<State*, 256> columns_{};

    std::vector<uint32_t> firstMatch_;
    std::vector<Match> matches_;
    size_t longestSignature_ = 0;
};

}  // namespace wd::services::key_word_control::signature_tree
