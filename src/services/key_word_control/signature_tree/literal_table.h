#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "services/key_word_control/signature_tree/end_filter.h"
#include "services/key_word_control/signature_tree/signature_tree.h"

namespace wd::services::key_word_control::signature_tree {

/// The Aho-Corasick automaton of a tree whose signatures are literal 16-bit units, little-endian. It finds the matches
/// that a searcher finds at even offsets, at a cost for each unit that is bounded whatever the words and the text: a
/// failure only ever leads to a shallower state, so a unit costs at most two steps on average, each a look-up in a row
/// or a search among the children of a state, by halves where they are many. Its memory grows with the words, not
/// with their states times their alphabet. The units of the words are numbered densely, in classes, in the order of
/// the units, so that Latin, Cyrillic and other small alphabets come before the thousands of characters of Chinese,
/// Japanese and Korean. The root has a row of transitions over every class; so do, as far as the rows' bytes allow,
/// the states with many children and the shallow ones, in which a text spends its time, but only over the classes of
/// small alphabets, and only where no other class can lead them elsewhere than the root does. So the states of a list's
/// Latin words keep short rows however many Chinese characters the list has. The other states have their children and a
/// failure link, and a filter of the pairs of units that follow each other in a word lets most units of a large
/// alphabet pass them by. Where the words are short and their last pairs few among those that their units can make, as
/// in lists of Chinese words, a search passes over the text by a filter of the pairs of units that end a word, which
/// looks at each pair on its own and so at several at once, and looks up the few units that end at a pair that passes
/// among the signatures; where most pairs pass, as in a text made of the ends of the words, the unit before each tells
/// again which are worth it. The automaton then only tells the state at the ends of a buffer. A list of words of small
/// alphabets with short words of large ones, whose last pairs are most pairs of the one and few of the other, has a
/// table of each: a text in either script then costs what the words of that script cost alone. Immutable, and
/// independent of its tree.
class LiteralTable {
public:
    /// How the automaton names a state.
    using Handle = uint32_t;
    static constexpr Handle RootRow = 2;  ///< The root, by the offset of its row.

    /// Where a stream stands between two buffers: the state of the table's automaton in the low half, and that of its
    /// short words in the high half.
    using State = uint64_t;
    static constexpr State Start = State{RootRow} << 32 | RootRow;

    struct Hit {
        uint32_t id;
        uint32_t length;  ///< In units.
        size_t end;       ///< The offset in the buffer, in units, after the last unit.
    };

    /// What a search did, for those who weigh how a list is searched: each unit that the automaton steps over, and each
    /// that the filter of the ends of short words lets through to a look-up among them.
    struct Work {
        size_t steps = 0;
        size_t lookUps = 0;
    };

    /// The most that the rows take, unless asked otherwise. The root's is always there.
    static constexpr size_t MaxRowBytes = 4 << 20;

    /// The most classes in the row of a state other than the root.
    static constexpr size_t MaxRowLength = 256;

    /// The longest signature, in units, for which a search passes over the text by the pairs that end a signature.
    static constexpr size_t MaxSkipLength = 4;

    /// The units from which on alphabets are large: the characters of China, Japan and Korea.
    static constexpr char16_t LargeAlphabets = 0x2e80;

    /// The unit for which each unit of a text stands, as the lower case of each.
    using Folding = std::array<char16_t, 65536>;

    /// Null for a tree that is empty, has other elements than literals, a signature of an odd number of bytes, or
    /// every one of the 65,536 units, for one must stand for the units of no signature. With `folding`, a unit x of a
    /// text matches where a signature has `folding[x]`, and nowhere else. A search skips only if no signature is
    /// longer than `skipLength`.
    static std::unique_ptr<const LiteralTable> Derive(const TreeContext& tree, const Folding* folding = nullptr,
                                                      size_t rowBytes = MaxRowBytes, size_t skipLength = MaxSkipLength);

    /// Whether a search passes over the text by the pairs that end a signature, for all the signatures or for the
    /// short ones of large alphabets.
    bool Skips() const { return skipLength_ != 0 || shortWords_; }

    /// Moves `state` over the next buffer of a stream. The hits are in the order of their ends, and of one end from
    /// the longest to the shortest. `work`, if given, adds what the search did.
    std::vector<Hit> Search(State& state, std::span<const char16_t> text, Work* work = nullptr) const;

    size_t MemoryBytes() const;

private:
    struct Trie;

    struct Node {
        uint32_t firstChild;  ///< The children of consecutive states are consecutive, so the next node's ends them.
        Handle failure;       ///< The longest proper suffix that is a state.
        uint16_t unitClass;   ///< That leads to it.
        bool endsMatch;
        Handle handle;  ///< How transitions and streams name it.
    };

    /// A set of pairs of classes that may give false positives, but no false negatives: where a unit and the one
    /// before it are no pair of consecutive units of a signature, the text's longest suffix that is a state is at most
    /// one unit long, whatever the state was, and so the root's row tells the state.
    class PairFilter {
    public:
        void Reset(size_t classes, size_t pairs);
        void Add(uint16_t first, uint16_t second) {
            bits_[Index(first, second) / 64] |= uint64_t{1} << Index(first, second) % 64;
        }
        bool MayHave(uint16_t first, uint16_t second) const {
            return bits_[Index(first, second) / 64] >> Index(first, second) % 64 & 1;
        }
        size_t MemoryBytes() const { return bits_.size() * sizeof(uint64_t); }

    private:
        /// Exact where every pair has a bit of its own; else hashed.
        size_t Index(uint16_t first, uint16_t second) const {
            if (classes_ != 0) return first * classes_ + second;
            return static_cast<size_t>((uint64_t{first} << 16 | second) * 0x9e3779b97f4a7c15 >> shift_);
        }

        std::vector<uint64_t> bits_;
        size_t classes_ = 0;
        unsigned shift_ = 0;
    };

    /// The signatures that end in one state are chained from the longest to the shortest.
    struct Match {
        uint32_t id;
        uint32_t length;
        uint32_t next;
    };

    // A state with a row is named by the offset of its row in `rows_`; before the row lie the state's number and the
    // row's length. Any other is named by its number, marked `ByFilter`.
    static constexpr Handle EndsMatch = 0x80000000;  ///< Marks a transition into a state that has matches.
    static constexpr Handle ByFilter = 0x40000000;
    static constexpr Handle MostStates = ByFilter;
    static constexpr size_t RowHead = 2;
    static constexpr Handle Root = 0;  ///< The root's number.
    static constexpr uint32_t NoMatch = 0xffffffff;
    static constexpr uint32_t NoRow = 0xffffffff;
    static constexpr uint16_t OtherUnits = 0;  ///< The class of the units that no signature has.

    LiteralTable(const Trie& trie, const Folding* folding, size_t rowBytes, size_t skipLength);
    static std::unique_ptr<LiteralTable> Make(const Trie& trie, const Folding* folding, size_t rowBytes,
                                              size_t skipLength);
    void ChooseSkipping(const Trie& trie, std::span<const uint16_t> ownClasses, std::span<const uint16_t> textClasses,
                        size_t skipLength);
    std::vector<bool> ChooseRows(size_t rows) const;

    uint16_t ClassOf(char16_t unit) const { return pages_[unit >> 8][unit & 0xff]; }

    /// The number of a state from its name, without `EndsMatch`.
    Handle NumberOf(Handle state) const { return state & ByFilter ? state & ~ByFilter : rows_[state - RowHead]; }

    /// The state after the unit at `offset`, with `EndsMatch` when it has matches. A state without a row goes where
    /// the root goes unless the unit before and this one are a pair of the filter; so most units of a large alphabet
    /// cost a look-up in the filter and in the root's row, neither of which waits for the state.
    Handle Next(Handle state, std::span<const char16_t> text, size_t offset) const {
        const uint16_t unitClass = ClassOf(text[offset]);
        if (state & ByFilter) {
            const Handle number = state & ~ByFilter;
            const uint16_t before = offset > 0 ? ClassOf(text[offset - 1]) : nodes_[number].unitClass;
            return filter_.MayHave(before, unitClass) ? NextWithoutRow(number, unitClass) : rows_[RootRow + unitClass];
        }
        return unitClass < rowLength_ ? rows_[state + unitClass] : rows_[RootRow + unitClass];
    }

    /// From a state by its number.
    Handle NextOnClass(Handle state, uint16_t unitClass) const {
        const uint32_t row = rowOf_[state];
        if (row == NoRow) return NextWithoutRow(state, unitClass);
        return unitClass < rows_[row - 1] ? rows_[row + unitClass] : rows_[RootRow + unitClass];
    }
    Handle NextWithoutRow(Handle state, uint16_t unitClass) const;

    /// A stretch of a buffer, searched beside others.
    struct Lane {
        size_t first = 0;        ///< Its offset in the buffer.
        Handle start = RootRow;  ///< As its run-up found it.
        Handle state = RootRow;
        std::vector<Hit> hits;
    };

    void SearchOwn(Handle& state, std::span<const char16_t> text, std::vector<Hit>& hits, Work& work) const;
    void SearchByStretches(Handle& state, std::span<const char16_t> text, std::vector<Hit>& hits, Work& work) const;
    /// Of the units of a block that lie in `ownUnits_`, those that stand for a unit of a signature.
    uint32_t OwnUnitsAmong(std::span<const char16_t> block, uint32_t inRange) const;
    void SearchStretch(Handle& state, std::span<const char16_t> text, size_t first, size_t last,
                       std::vector<Hit>& hits) const;

    void SearchBySkipping(Handle& state, std::span<const char16_t> text, std::vector<Hit>& hits, Work& work) const;
    void SkipOver(std::span<const char16_t> text, size_t first, std::vector<Hit>& hits, Work& work) const;
    size_t FindHitsEndingAt(std::span<const char16_t> text, size_t offset, bool mayEndLonger, Hit* found) const;
    void Prefetch(std::span<const char16_t> text, size_t offset, bool mayEndLonger) const;

    /// The lines of signatures of one unit, of two, and of three or four, by the last one, two and three units of a
    /// text's `MaxSkipLength` that they match.
    enum LineKind : uint8_t { OfOne, OfTwo, OfThree, LineKinds };
    static LineKind KindOf(uint32_t length) { return static_cast<LineKind>(std::min<uint32_t>(length, 3) - 1); }
    uint32_t LineOf(LineKind kind, uint64_t units) const {
        const uint64_t key = units >> 16 * (MaxSkipLength - 1 - kind);
        return static_cast<uint32_t>(key * 0x9e3779b97f4a7c15 >> lines_[kind].shift);
    }

    size_t SearchInLanes(Handle& state, std::span<const char16_t> text, size_t first, size_t last,
                         std::vector<Hit>& hits) const;
    void Resume(Handle from, std::span<const char16_t> text, size_t stretch, size_t runUp, Lane& lane) const;
    Handle Step(Handle state, std::span<const char16_t> text, size_t offset, std::vector<Hit>& hits) const;
    void AddHits(Handle state, size_t end, std::vector<Hit>& hits) const;

    /// A page of classes for each high byte of a unit; those that stand for no unit of a signature share the first,
    /// which is all `OtherUnits`.
    std::vector<std::array<uint16_t, 256>> classPages_;
    std::array<const uint16_t*, 256> pages_{};
    size_t classes_ = 0;

    /// The root's row, then those of the states that `ChooseRows` picks. A row but the root's leaves the classes from
    /// `rowLength_` on to the root's row.
    std::vector<Handle> rows_;
    Handle rowLength_ = 0;
    std::vector<uint32_t> rowOf_;  ///< Of each state by its number, or `NoRow`.
    PairFilter filter_;

    std::vector<Node> nodes_;  ///< One more than the states.
    std::vector<uint32_t> firstMatch_;
    std::vector<Match> matches_;
    std::vector<uint32_t> depths_;  ///< In units.
    size_t longestSignature_ = 0;   ///< In units.

    /// Where a search skips, the longest signature, else none; a filter of the units at which a signature may end; and
    /// the signatures in every way that a text spells them before folding, in lines of each kind, hashed by the units
    /// that their kind matches, with a bit for each length that one has. A look-up at a unit reads a line of each kind
    /// that the list has, but that of the longer signatures only where the filter has not ruled them out, and weighs
    /// the slots of a line without a branch: the text's units masked to the slot's length are the slot's or not.
    struct alignas(64) Line {
        static constexpr size_t Slots = 4;
        /// Each ending in the highest 16 bits; an empty slot's, masked to nothing, no text has.
        std::array<uint64_t, Slots> units{1, 1, 1, 1};
        std::array<uint32_t, Slots> ids{};
        std::array<uint8_t, Slots> lengths{};  ///< None for an empty slot.
        uint32_t next = 0;                     ///< The line that a full one goes on in, if any.
    };
    size_t skipLength_ = 0;
    EndFilter endFilter_;
    struct Lines {
        std::vector<Line> lines;  ///< Those that hashes name, then those that full ones go on in.
        unsigned shift = 63;
    };
    std::array<Lines, LineKinds> lines_;
    bool prefetches_ = false;  ///< Whether the lines are too many for a cache near the processor.
    uint32_t signatureLengths_ = 0;

    /// Where a list has words of small alphabets and short words of large ones, and those pass the text by their
    /// ends, they are a table of their own, and this one has the others. Its search then passes over the stretches of
    /// a text that lie outside the units that stand for its own, from the lowest to the highest: a Chinese text in
    /// English words, as the English text in the Chinese words.
    std::unique_ptr<const LiteralTable> shortWords_;
    UnitRange ownUnits_;
};

}  // namespace wd::services::key_word_control::signature_tree
