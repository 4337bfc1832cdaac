#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "services/key_word_control/signature_tree/signature_tree.h"

namespace wd::services::key_word_control::signature_tree {

/// The Aho-Corasick automaton of a tree whose signatures are literal 16-bit units, little-endian. It finds the matches
/// that a searcher finds at even offsets, at a cost for each unit that is bounded whatever the words and the text: a
/// failure only ever leads to a shallower state, so a unit costs at most two steps on average, each a look-up in a row
/// or a search among the children of a state, by halves where they are many. Its memory grows with the words, not
/// with their states times their alphabet: the shallow states, in which a text spends its time, have a full row of
/// transitions, and the deeper ones only their children and a failure link. Immutable, and independent of its tree.
class LiteralTable {
public:
    /// Where a stream stands between two buffers.
    using State = uint32_t;
    static constexpr State Start = 0;

    struct Hit {
        uint32_t id;
        size_t end;  ///< The offset in the buffer, in units, after the last unit.
    };

    /// The most that the full rows take, unless asked otherwise. Those of the root are always there.
    static constexpr size_t MaxRowBytes = 4 << 20;

    /// The unit for which each unit of a text stands, as the lower case of each.
    using Folding = std::array<char16_t, 65536>;

    /// Null for a tree that is empty, has other elements than literals, a signature of an odd number of bytes, or
    /// every one of the 65,536 units, for one must stand for the units of no signature. With `folding`, a unit x of a
    /// text matches where a signature has `folding[x]`, and nowhere else.
    static std::unique_ptr<const LiteralTable> Derive(const TreeContext& tree, const Folding* folding = nullptr,
                                                      size_t rowBytes = MaxRowBytes);

    /// Moves `state` over the next buffer of a stream. The hits are in the order of their ends, and of one end from
    /// the longest to the shortest.
    std::vector<Hit> Search(State& state, std::span<const char16_t> text) const;

    size_t MemoryBytes() const;

private:
    struct Trie;

    /// A state that has no full row.
    struct Node {
        uint32_t firstChild;  ///< The children of consecutive states are consecutive, so the next node's ends them.
        State failure;        ///< The longest proper suffix that is a state.
        uint16_t unitClass;   ///< That leads to it.
        bool endsMatch;
    };

    /// The signatures that end in one state are chained from the longest to the shortest.
    struct Match {
        uint32_t id;
        uint32_t next;
    };

    static constexpr State EndsMatch = 0x80000000;  ///< Marks a transition into a state that has matches.
    static constexpr uint32_t NoMatch = 0xffffffff;
    static constexpr uint16_t OtherUnits = 0;  ///< The class of the units that no signature has.

    LiteralTable(const Trie& trie, const Folding* folding, size_t rowBytes);

    uint16_t ClassOf(char16_t unit) const { return pages_[unit >> 8][unit & 0xff]; }

    /// With `EndsMatch` when the state reached has matches.
    State Next(State state, char16_t unit) const { return NextOnClass(state, ClassOf(unit)); }
    State NextOnClass(State state, uint16_t unitClass) const {
        return state < rowStates_ ? rows_[state * classes_ + unitClass] : NextWithoutRow(state, unitClass);
    }
    State NextWithoutRow(State state, uint16_t unitClass) const;

    /// A stretch of a buffer, searched beside others.
    struct Lane {
        size_t first = 0;     ///< Its offset in the buffer.
        State start = Start;  ///< As its run-up found it.
        State state = Start;
        std::vector<Hit> hits;
    };

    size_t SearchInLanes(State& state, std::span<const char16_t> text, std::vector<Hit>& hits) const;
    void Resume(State from, std::span<const char16_t> text, size_t stretch, size_t runUp, Lane& lane) const;
    State Step(State state, std::span<const char16_t> text, size_t offset, std::vector<Hit>& hits) const;
    void AddHits(State state, size_t end, std::vector<Hit>& hits) const;

    /// A page of classes for each high byte of a unit; those that stand for no unit of a signature share the first,
    /// which is all `OtherUnits`.
    std::vector<std::array<uint16_t, 256>> classPages_;
    std::array<const uint16_t*, 256> pages_{};
    size_t classes_ = 0;

    /// The full rows of the first `rowStates_` states, a column for each class. States are numbered breadth first, so
    /// these are the shallowest.
    std::vector<State> rows_;
    State rowStates_ = 0;

    std::vector<Node> nodes_;  ///< One more than the states.
    std::vector<uint32_t> firstMatch_;
    std::vector<Match> matches_;
    std::vector<uint32_t> depths_;  ///< In units.
    size_t longestSignature_ = 0;   ///< In units.
};

}  // namespace wd::services::key_word_control::signature_tree
