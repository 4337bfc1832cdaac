#include "services/key_word_control/signature_tree/literal_table.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstring>
#include <numeric>

#include "services/key_word_control/signature_tree/context.h"

namespace wd::services::key_word_control::signature_tree {
namespace {

uint32_t IdAt(const Place& place) {
    return place.passed == 0 ? place.node->id : 0;
}

bool HasEdges(const Place& place) {
    return place.passed == 0 && place.node->edges;
}

/// Calls `visit(byte, place)` for the places that follow `place` on a byte.
template <class Visit>
void ForEachNextPlace(const Place& place, Visit visit) {
    if (place.node->kind == TreeNodeKind::Run) return visit(place.NextRunByte(), place.AfterRunByte());
    ForEachChild(*place.node, [&](uint8_t byte, TreeNode& child) { visit(byte, Place{&child}); });
}

}  // namespace

/// The tree read two bytes at a time, with its runs spelt out, breadth first.
struct LiteralTable::Trie {
    struct Vertex {
        Place place;
        char16_t unit = 0;
        uint32_t id = 0;
        uint32_t depth = 0;
    };

    /// False when the tree has what no table can stand for. The children of a vertex are in the order of their units.
    bool Read(TreeNode& root) {
        vertices.push_back({.place = {&root}});
        for (Handle state = Root; state < vertices.size(); ++state) {
            firstChild.push_back(static_cast<uint32_t>(vertices.size()));
            const Vertex parent = vertices[state];
            if (HasEdges(parent.place)) return false;
            bool isSound = true;
            ForEachNextPlace(parent.place, [&](uint8_t low, const Place& half) {
                isSound = isSound && !HasEdges(half) && IdAt(half) == 0;
                ForEachNextPlace(half, [&](uint8_t high, const Place& whole) {
                    const auto unit = static_cast<char16_t>(low | high << 8);
                    vertices.push_back({whole, unit, IdAt(whole), parent.depth + 1});
                    usedUnits.set(unit);
                    signatures += IdAt(whole) != 0;
                });
            });
            if (!isSound) return false;
            std::sort(vertices.begin() + firstChild.back(), vertices.end(),
                      [](const Vertex& one, const Vertex& other) { return one.unit < other.unit; });
        }
        firstChild.push_back(static_cast<uint32_t>(vertices.size()));
        return true;
    }

    struct Word {
        std::u16string units;
        uint32_t id;
    };

    /// The trie of `words`, which are different, as `Read` makes it of a tree that has them.
    static Trie Of(std::vector<Word> words) {
        std::ranges::sort(words, {}, &Word::units);
        Trie trie;
        trie.vertices.push_back({});
        // The words that begin with each vertex's units, the one that it ends first.
        std::vector<std::pair<size_t, size_t>> wordsOf = {{0, words.size()}};
        for (Handle state = Root; state < trie.vertices.size(); ++state) {
            trie.firstChild.push_back(static_cast<uint32_t>(trie.vertices.size()));
            const uint32_t depth = trie.vertices[state].depth;
            auto [word, end] = wordsOf[state];
            if (word != end && words[word].units.size() == depth) ++word;
            while (word != end) {
                const char16_t unit = words[word].units[depth];
                const bool ends = words[word].units.size() == depth + 1;
                const size_t first = word;
                while (word != end && words[word].units[depth] == unit) ++word;
                trie.vertices.push_back({.unit = unit, .id = ends ? words[first].id : 0, .depth = depth + 1});
                wordsOf.emplace_back(first, word);
                trie.usedUnits.set(unit);
                trie.signatures += ends;
            }
        }
        trie.firstChild.push_back(static_cast<uint32_t>(trie.vertices.size()));
        return trie;
    }

    /// The units that lead to each vertex.
    std::vector<std::u16string> UnitsOfVertices() const {
        std::vector<std::u16string> units(vertices.size());
        for (Handle state = Root; state < vertices.size(); ++state) {
            for (uint32_t child = firstChild[state]; child < firstChild[state + 1]; ++child) {
                units[child] = units[state] + vertices[child].unit;
            }
        }
        return units;
    }

    std::vector<Vertex> vertices;
    std::vector<uint32_t> firstChild;  ///< One more than the vertices.
    std::bitset<65536> usedUnits;
    size_t signatures = 0;
};

std::unique_ptr<const LiteralTable> LiteralTable::Derive(const TreeContext& tree, const Folding* folding,
                                                         size_t rowBytes, size_t skipLength) {
    if (!tree.root) return nullptr;
    Trie trie;
    if (!trie.Read(*tree.root) || trie.usedUnits.all() || trie.vertices.size() > MostStates) return nullptr;

    // Whether the units that lead to each vertex are all of small alphabets, and all of large ones.
    enum Alphabets : uint8_t { Small = 1, Large = 2 };
    std::vector<uint8_t> alphabets(trie.vertices.size(), 0);
    uint8_t allAlphabets = 0;
    bool hasShortOfLarge = false, hasOthers = false, othersAreSmall = true;
    for (Handle state = Root; state < trie.vertices.size(); ++state) {
        for (uint32_t child = trie.firstChild[state]; child < trie.firstChild[state + 1]; ++child) {
            const Trie::Vertex& vertex = trie.vertices[child];
            alphabets[child] = alphabets[state] | (vertex.unit < LargeAlphabets ? Small : Large);
            allAlphabets |= alphabets[child];
            if (vertex.id == 0) continue;
            const bool isShortOfLarge =
                alphabets[child] == Large && vertex.depth <= std::min(skipLength, MaxSkipLength);
            hasShortOfLarge |= isShortOfLarge;
            hasOthers |= !isShortOfLarge;
            othersAreSmall &= isShortOfLarge || alphabets[child] == Small;
        }
    }
    // A list of one kind of alphabet chooses its search as a whole. A list that mixes them passes a text by its ends
    // only where the short words of large alphabets have a table of their own, for a text in a small alphabet would
    // pass most of the ends of its words.
    if (!hasShortOfLarge || !hasOthers) {
        const bool isMixed = allAlphabets == (Small | Large);
        return Make(trie, folding, rowBytes, isMixed ? 0 : skipLength);
    }
    if (othersAreSmall) {
        std::vector<Trie::Word> shortOfLarge, others;
        const std::vector<std::u16string> units = trie.UnitsOfVertices();
        for (size_t vertex = 1; vertex < trie.vertices.size(); ++vertex) {
            if (trie.vertices[vertex].id == 0) continue;
            Trie::Word word{units[vertex], trie.vertices[vertex].id};
            (alphabets[vertex] == Large ? shortOfLarge : others).push_back(std::move(word));
        }
        std::unique_ptr<LiteralTable> shortWords =
            Make(Trie::Of(std::move(shortOfLarge)), folding, rowBytes, skipLength);
        if (shortWords->Skips()) {
            std::unique_ptr<LiteralTable> table = Make(Trie::Of(std::move(others)), folding, rowBytes, skipLength);
            table->shortWords_ = std::move(shortWords);
            return table;
        }
    }
    return Make(trie, folding, rowBytes, 0);
}

std::unique_ptr<LiteralTable> LiteralTable::Make(const Trie& trie, const Folding* folding, size_t rowBytes,
                                                 size_t skipLength) {
    return std::unique_ptr<LiteralTable>(new LiteralTable(trie, folding, rowBytes, skipLength));
}

LiteralTable::LiteralTable(const Trie& trie, const Folding* folding, size_t rowBytes, size_t skipLength)
    : classPages_(1), firstMatch_(trie.vertices.size(), NoMatch) {
    // A class for each unit of the signatures, and for each unit of a text the class of the unit that it stands for.
    std::vector<char16_t> units;
    for (const Trie::Vertex& vertex : std::span(trie.vertices).subspan(1)) units.push_back(vertex.unit);
    std::ranges::sort(units);
    units.erase(std::ranges::unique(units).begin(), units.end());
    classes_ = units.size() + 1;
    std::vector<uint16_t> ownClasses(65536, OtherUnits);
    for (size_t unit = 0; unit < units.size(); ++unit) ownClasses[units[unit]] = static_cast<uint16_t>(unit + 1);
    std::vector<uint16_t> textClasses = ownClasses;
    if (folding) {
        for (size_t unit = 0; unit < textClasses.size(); ++unit) textClasses[unit] = ownClasses[(*folding)[unit]];
    }
    std::bitset<256> usedPages;
    for (size_t unit = 0; unit < textClasses.size(); ++unit) {
        if (textClasses[unit] == OtherUnits) continue;
        usedPages.set(unit >> 8);
        ownUnits_.Add(static_cast<char16_t>(unit));
    }
    classPages_.reserve(1 + usedPages.count());
    pages_.fill(classPages_.front().data());
    for (size_t high = 0; high < pages_.size(); ++high) {
        if (!usedPages[high]) continue;
        std::array<uint16_t, 256>& page = classPages_.emplace_back();
        std::ranges::copy(std::span(textClasses).subspan(high << 8, page.size()), page.begin());
        pages_[high] = page.data();
    }

    const size_t states = trie.vertices.size();
    nodes_.resize(states + 1);
    for (Handle state = Root; state <= states; ++state) nodes_[state].firstChild = trie.firstChild[state];
    matches_.reserve(trie.signatures);
    longestSignature_ = trie.vertices.back().depth;
    depths_.reserve(states);
    for (const Trie::Vertex& vertex : trie.vertices) depths_.push_back(vertex.depth);
    // Each state deeper than the root's children ends a pair.
    filter_.Reset(classes_, states - nodes_[1].firstChild);

    // Until the end the rows hold numbers of states, not their names.
    rows_ = {Root, static_cast<Handle>(classes_)};
    rows_.resize(RootRow + classes_, Root);
    rowOf_.assign(states, NoRow);
    rowOf_[Root] = RootRow;
    const size_t rowEntries = std::clamp<size_t>(rowBytes / sizeof(Handle), rows_.size(), MostStates);
    // The classes of small alphabets, and the highest class that may lead a state elsewhere than the root: of its
    // children, or of its failure. Only a state whose highest is of a small alphabet has a row.
    const auto smallAlphabets = std::ranges::lower_bound(units, LargeAlphabets) - units.begin();
    rowLength_ = static_cast<Handle>(std::min<size_t>(1 + smallAlphabets, MaxRowLength));
    std::vector<uint16_t> highest(states, OtherUnits);
    const std::vector<bool> mayHaveRow = ChooseRows((rowEntries - rows_.size()) / (RowHead + rowLength_));

    // A child's failure is where its parent's failure goes on its unit. Both failures are shallower than the child, so
    // their rows, links and matches are complete by then.
    for (Handle state = Root; state < states; ++state) {
        const Handle failure = nodes_[state].failure;
        const uint32_t firstChild = nodes_[state].firstChild, endChild = nodes_[state + 1].firstChild;
        if (state != Root) {
            highest[state] = failure == Root ? OtherUnits : highest[failure];
            if (firstChild != endChild) {
                highest[state] = std::max(highest[state], ownClasses[trie.vertices[endChild - 1].unit]);
            }
            if (mayHaveRow[state] && highest[state] < rowLength_ && rowLength_ > 1) {
                rows_.push_back(state);
                rows_.push_back(rowLength_);
                rowOf_[state] = static_cast<uint32_t>(rows_.size());
                for (size_t unitClass = 0; unitClass < rowLength_; ++unitClass) {
                    rows_.push_back(NextOnClass(failure, static_cast<uint16_t>(unitClass)));
                }
            }
        }
        const uint32_t row = rowOf_[state];
        for (Handle child = firstChild; child < endChild; ++child) {
            const Trie::Vertex& vertex = trie.vertices[child];
            Node& node = nodes_[child];
            node.unitClass = ownClasses[vertex.unit];
            node.failure = state == Root ? Root : NextOnClass(failure, node.unitClass) & ~EndsMatch;
            node.handle = child;
            firstMatch_[child] = firstMatch_[node.failure];
            if (vertex.id != 0) {
                matches_.push_back({vertex.id, vertex.depth, firstMatch_[child]});
                firstMatch_[child] = static_cast<uint32_t>(matches_.size() - 1);
            }
            node.endsMatch = firstMatch_[child] != NoMatch;
            if (state != Root) filter_.Add(nodes_[state].unitClass, node.unitClass);
            if (row != NoRow) rows_[row + node.unitClass] = node.endsMatch ? child | EndsMatch : child;
        }
    }

    // Now each state gets its name, and the rows the names of the states to which they lead. Where only the root has
    // a row, it too goes by the filter, which is as fast, and is foretold with no change between the two ways.
    for (Handle state = Root; state < states; ++state) {
        const bool hasRow = rowOf_[state] != NoRow && (state != Root || rowLength_ > 1);
        nodes_[state].handle = hasRow ? rowOf_[state] : state | ByFilter;
    }
    for (size_t head = 0; head < rows_.size(); head += RowHead + rows_[head + 1]) {
        for (Handle& next : std::span(rows_).subspan(head + RowHead, rows_[head + 1])) {
            next = nodes_[next & ~EndsMatch].handle | (next & EndsMatch);
        }
    }
    ChooseSkipping(trie, ownClasses, textClasses, skipLength);
}

/// A search skips where the pairs that end a signature, spelt in every way that folding allows, are at most one in
/// `SparseEnds` of the pairs that the units of the signatures make: then most pairs of a text in the signatures'
/// scripts pass the filter by. So it does for Chinese lists, not for a long list of Latin words, whose last pairs are
/// most pairs of letters.
void LiteralTable::ChooseSkipping(const Trie& trie, std::span<const uint16_t> ownClasses,
                                  std::span<const uint16_t> textClasses, size_t skipLength) {
    constexpr uint64_t SparseEnds = 16;
    if (longestSignature_ > std::min(skipLength, MaxSkipLength)) return;
    // The units of a text that stand for each class, in the order of the classes.
    std::vector<uint32_t> firstOfClass(classes_ + 1, 0);
    for (const uint16_t unitClass : textClasses) ++firstOfClass[unitClass + 1];
    std::partial_sum(firstOfClass.begin(), firstOfClass.end(), firstOfClass.begin());
    std::vector<char16_t> unitsOfClass(textClasses.size());
    std::vector<uint32_t> filled(firstOfClass.begin(), firstOfClass.end() - 1);
    for (size_t unit = 0; unit < textClasses.size(); ++unit) {
        unitsOfClass[filled[textClasses[unit]]++] = static_cast<char16_t>(unit);
    }
    const auto spellings = [&](uint16_t unitClass) {
        return std::span(unitsOfClass)
            .subspan(firstOfClass[unitClass], firstOfClass[unitClass + 1] - firstOfClass[unitClass]);
    };

    // Each state is its parent's classes and its own: so its classes are those before it in the breadth-first order.
    std::vector<uint64_t> classesOf(trie.vertices.size(), 0);
    for (Handle state = Root; state < trie.vertices.size(); ++state) {
        for (uint32_t child = trie.firstChild[state]; child < trie.firstChild[state + 1]; ++child) {
            classesOf[child] = classesOf[state] << 16 | ownClasses[trie.vertices[child].unit];
        }
    }
    // The pairs of classes that end a signature of two units or more, and of those the signatures of two and the last
    // three of the longer ones, and the units that are signatures.
    std::vector<uint32_t> ends, pairSignatures;
    std::vector<uint64_t> endsOfLonger;
    std::vector<const Trie::Vertex*> signatures;
    std::vector<char16_t> oneUnitSignatures;
    for (const Trie::Vertex& vertex : trie.vertices) {
        if (vertex.id == 0) continue;
        signatures.push_back(&vertex);
        const uint64_t classes = classesOf[&vertex - trie.vertices.data()];
        if (vertex.depth == 1) {
            std::ranges::copy(spellings(static_cast<uint16_t>(classes)), std::back_inserter(oneUnitSignatures));
            continue;
        }
        ends.push_back(static_cast<uint32_t>(classes));
        if (vertex.depth == 2) {
            pairSignatures.push_back(static_cast<uint32_t>(classes));
        } else {
            endsOfLonger.push_back(classes & 0xffff'ffff'ffff);
        }
    }
    const auto sortOut = [](auto& classes) {
        std::ranges::sort(classes);
        classes.erase(std::ranges::unique(classes).begin(), classes.end());
    };
    sortOut(ends);
    sortOut(pairSignatures);
    sortOut(endsOfLonger);
    const auto spellingsOf = [&](uint64_t classes, uint32_t unit) {
        return spellings(static_cast<uint16_t>(classes >> 16 * unit));
    };
    uint64_t speltEnds = 0, speltThrees = 0;
    for (const uint32_t end : ends) speltEnds += uint64_t{spellingsOf(end, 1).size()} * spellingsOf(end, 0).size();
    for (const uint64_t end : endsOfLonger) {
        speltThrees += uint64_t{spellingsOf(end, 2).size()} * spellingsOf(end, 1).size() * spellingsOf(end, 0).size();
    }
    const uint64_t textUnits = textClasses.size() - spellings(OtherUnits).size();
    if (speltEnds * SparseEnds > textUnits * textUnits) return;

    endFilter_ = EndFilter(speltEnds, speltThrees);
    for (const char16_t unit : oneUnitSignatures) endFilter_.AddUnit(unit);
    for (const uint32_t pair : pairSignatures) {
        for (const char16_t first : spellingsOf(pair, 1)) {
            for (const char16_t second : spellingsOf(pair, 0)) endFilter_.AddPair(EndFilter::PairOf(first, second));
        }
    }
    for (const uint64_t three : endsOfLonger) {
        for (const char16_t first : spellingsOf(three, 2)) {
            for (const char16_t second : spellingsOf(three, 1)) {
                for (const char16_t third : spellingsOf(three, 0)) {
                    endFilter_.AddEndOfLonger(first, EndFilter::PairOf(second, third));
                }
            }
        }
    }
    // Each signature in each way that a text may spell it, none where a unit has none: the units of a signature of
    // length n are the n highest of the key, as they end the `MaxSkipLength` units of a text.
    struct Spelt {
        uint64_t units;
        uint32_t id;
        uint32_t length;
        uint32_t line = 0;
    };
    std::vector<Spelt> spelt;
    for (const Trie::Vertex* signature : signatures) {
        const uint64_t classes = classesOf[signature - trie.vertices.data()];
        const uint32_t length = signature->depth;
        const size_t first = spelt.size();
        spelt.push_back({0, signature->id, length});
        for (uint32_t unit = 0; unit < length; ++unit) {
            const auto unitSpellings = spellings(static_cast<uint16_t>(classes >> 16 * (length - 1 - unit)));
            const size_t end = spelt.size();
            for (const char16_t spelling : unitSpellings) {
                for (size_t made = first; made < end; ++made) {
                    spelt.push_back(spelt[made]);
                    spelt.back().units |= uint64_t{spelling} << 16 * (MaxSkipLength - length + unit);
                }
            }
            spelt.erase(spelt.begin() + first, spelt.begin() + end);
        }
        signatureLengths_ |= uint32_t{1} << length;
    }
    // Of each kind, lines enough that few have more than their slots: those go on in lines after the hashed ones.
    constexpr size_t SpellingsForEachLine = 2;
    std::array<size_t, LineKinds> ofKind{}, hashedLines{}, linesGoingOn{};
    for (const Spelt& signature : spelt) ++ofKind[KindOf(signature.length)];
    for (size_t kind = 0; kind < LineKinds; ++kind) {
        hashedLines[kind] = std::bit_ceil(std::max<size_t>(ofKind[kind] / SpellingsForEachLine, 2));
        lines_[kind].shift = 64 - std::countr_zero(hashedLines[kind]);
    }
    for (Spelt& signature : spelt) signature.line = LineOf(KindOf(signature.length), signature.units);
    std::ranges::sort(spelt, [](const Spelt& one, const Spelt& other) {
        const auto kind = KindOf(one.length), otherKind = KindOf(other.length);
        if (kind != otherKind) return kind < otherKind;
        return one.line != other.line ? one.line < other.line : one.length > other.length;
    });
    // The signatures of each line, from `first` to the end of its group.
    const auto endOfLine = [&](size_t first) {
        size_t last = first;
        while (last < spelt.size() && KindOf(spelt[last].length) == KindOf(spelt[first].length) &&
               spelt[last].line == spelt[first].line) {
            ++last;
        }
        return last;
    };
    for (size_t first = 0, last; first < spelt.size(); first = last) {
        last = endOfLine(first);
        linesGoingOn[KindOf(spelt[first].length)] += (last - first - 1) / Line::Slots;
    }
    for (size_t kind = 0; kind < LineKinds; ++kind) {
        if (ofKind[kind] == 0) continue;
        lines_[kind].lines.reserve(hashedLines[kind] + linesGoingOn[kind]);
        lines_[kind].lines.assign(hashedLines[kind], {});
    }
    for (size_t first = 0, last; first < spelt.size(); first = last) {
        last = endOfLine(first);
        std::vector<Line>& lines = lines_[KindOf(spelt[first].length)].lines;
        size_t line = spelt[first].line, slot = 0;
        for (size_t signature = first; signature < last; ++signature) {
            if (slot == Line::Slots) {
                lines[line].next = static_cast<uint32_t>(lines.size());
                line = lines.size();
                lines.emplace_back();
                slot = 0;
            }
            lines[line].units[slot] = spelt[signature].units;
            lines[line].ids[slot] = spelt[signature].id;
            lines[line].lengths[slot++] = static_cast<uint8_t>(spelt[signature].length);
        }
    }
    constexpr size_t CachedBytes = 32 << 10;
    prefetches_ = std::ranges::any_of(
        lines_, [](const Lines& ofKind) { return ofKind.lines.size() * sizeof(Line) > CachedBytes / LineKinds; });
    skipLength_ = longestSignature_;
}

/// Those with many children first, which a text that stays among them would otherwise search at length, as aaaa...
/// searches a^64 and a^63 with words after runs of a; then the others that have children, and then the leaves, each
/// breadth first, and so the shallowest first.
std::vector<bool> LiteralTable::ChooseRows(size_t rows) const {
    constexpr uint32_t ManyChildren = 8;
    std::vector<bool> chosen(nodes_.size() - 1);
    for (const uint32_t fewest : {ManyChildren, uint32_t{1}, uint32_t{0}}) {
        for (Handle state = Root + 1; state < chosen.size() && rows > 0; ++state) {
            if (chosen[state] || nodes_[state + 1].firstChild - nodes_[state].firstChild < fewest) continue;
            chosen[state] = true;
            --rows;
        }
    }
    return chosen;
}

void LiteralTable::PairFilter::Reset(size_t classes, size_t pairs) {
    constexpr size_t BitsForEachPair = 32, FewestBits = 4096, MostBits = size_t{1} << 23;
    const size_t hashedBits =
        std::clamp(std::bit_ceil(BitsForEachPair * std::max<size_t>(pairs, 1)), FewestBits, MostBits);
    const bool isExact = uint64_t{classes} * classes <= hashedBits;
    classes_ = isExact ? classes : 0;
    shift_ = 64 - std::countr_zero(hashedBits);
    bits_.assign(((isExact ? classes * classes : hashedBits) + 63) / 64, 0);
}

size_t LiteralTable::MemoryBytes() const {
    return (shortWords_ ? shortWords_->MemoryBytes() : 0) + classPages_.size() * sizeof(classPages_[0]) +
           rows_.size() * sizeof(Handle) + rowOf_.size() * sizeof(uint32_t) + filter_.MemoryBytes() +
           nodes_.size() * sizeof(Node) + firstMatch_.size() * sizeof(uint32_t) + matches_.size() * sizeof(Match) +
           depths_.size() * sizeof(uint32_t) + endFilter_.MemoryBytes() +
           (lines_[OfOne].lines.size() + lines_[OfTwo].lines.size() + lines_[OfThree].lines.size()) * sizeof(Line);
}

/// Of a state without marks. A state without a row falls back along its failures to one that has one, unless a child
/// takes the unit. Children are in the order of their units, and so of their classes: those after the first few are
/// searched by halves.
LiteralTable::Handle LiteralTable::NextWithoutRow(Handle state, uint16_t unitClass) const {
    constexpr ptrdiff_t FewChildren = 8;
    while (rowOf_[state] == NoRow) {
        if (unitClass == OtherUnits) return nodes_[Root].handle;
        const Node* const first = &nodes_[nodes_[state].firstChild];
        const Node* const last = &nodes_[nodes_[state + 1].firstChild];
        const auto isBefore = [unitClass](const Node& child) { return child.unitClass < unitClass; };
        const Node* child = first;
        const Node* const fewEnd = first + std::min(last - first, FewChildren);
        while (child != fewEnd && isBefore(*child)) ++child;
        if (child == fewEnd) child = std::partition_point(child, last, isBefore);
        if (child != last && child->unitClass == unitClass) {
            return child->handle | (child->endsMatch ? EndsMatch : 0);
        }
        state = nodes_[state].failure;
    }
    return NextOnClass(state, unitClass);
}

inline LiteralTable::Handle LiteralTable::Step(Handle state, std::span<const char16_t> text, size_t offset,
                                               std::vector<Hit>& hits) const {
    state = Next(state, text, offset);
    if (state & EndsMatch) [[unlikely]] {
        state &= ~EndsMatch;
        AddHits(NumberOf(state), offset + 1, hits);
    }
    return state;
}

void LiteralTable::AddHits(Handle state, size_t end, std::vector<Hit>& hits) const {
    for (uint32_t match = firstMatch_[state]; match != NoMatch; match = matches_[match].next) {
        hits.push_back({matches_[match].id, matches_[match].length, end});
    }
}

std::vector<LiteralTable::Hit> LiteralTable::Search(State& state, std::span<const char16_t> text, Work* work) const {
    Work done;
    std::vector<Hit> hits;
    auto own = static_cast<Handle>(state);
    auto ofShortWords = static_cast<Handle>(state >> 32);
    if (!shortWords_) {
        SearchOwn(own, text, hits, done);
    } else {
        SearchByStretches(own, text, hits, done);
        std::vector<Hit> shortHits;
        shortWords_->SearchOwn(ofShortWords, text, shortHits, done);
        if (hits.empty()) {
            hits = std::move(shortHits);
        } else if (!shortHits.empty()) {
            // Of one end, the longer first; two hits of one end and length are of one word.
            const auto isBefore = [](const Hit& one, const Hit& other) {
                return one.end != other.end ? one.end < other.end : one.length > other.length;
            };
            std::vector<Hit> both(hits.size() + shortHits.size());
            std::ranges::merge(hits, shortHits, both.begin(), isBefore);
            hits = std::move(both);
        }
    }
    state = State{ofShortWords} << 32 | own;
    if (work) {
        work->steps += done.steps;
        work->lookUps += done.lookUps;
    }
    return hits;
}

void LiteralTable::SearchOwn(Handle& state, std::span<const char16_t> text, std::vector<Hit>& hits, Work& work) const {
    if (skipLength_ != 0) return SearchBySkipping(state, text, hits, work);
    SearchStretch(state, text, 0, text.size(), hits);
    work.steps += text.size();
}

/// A unit that stands for none of a signature leads every state to the root, so only the units that stand for one
/// need a step; the range of those units passes over the blocks that have none. Where they are in every quarter of
/// blocks, as in a text of the list's own script, the blocks are searched as a stretch, in lanes, with a block of
/// fewer between two of them; elsewhere the search steps over those units alone.
void LiteralTable::SearchByStretches(Handle& state, std::span<const char16_t> text, std::vector<Hit>& hits,
                                     Work& work) const {
    if (skipLength_ != 0) return SearchBySkipping(state, text, hits, work);
    constexpr size_t Block = EndFilter::Block;
    std::vector<uint32_t> ownUnits((text.size() + Block - 1) / Block);
    ownUnits_.InRangeOfBlocks(text.data(), text.size(), ownUnits.data());
    // Where each quarter of a block has one, as in a text of words among spaces: each quarter's bits are gathered in
    // its lowest, without a branch for each.
    const auto isDense = [](uint32_t units) {
        units |= units >> 4;
        units |= units >> 2;
        units |= units >> 1;
        return (units & 0x0101'0101) == 0x0101'0101;
    };
    const auto isDenseBlock = [&](size_t block) { return block < ownUnits.size() && isDense(ownUnits[block]); };
    // A buffer nearly all in the table's own script is searched as the table alone searches it, in lanes from end to
    // end: cut at each line or number, its lanes would be short.
    // At most one block in so many may lack an own unit in a quarter.
    constexpr size_t SparseShare = 8;
    const size_t mostSparse = ownUnits.size() / SparseShare;
    size_t sparseBlocks = 0;
    for (size_t block = 0; block < ownUnits.size() && sparseBlocks <= mostSparse; ++block) {
        sparseBlocks += !isDenseBlock(block);
    }
    if (sparseBlocks <= mostSparse) {
        SearchStretch(state, text, 0, text.size(), hits);
        work.steps += text.size();
        return;
    }
    for (size_t block = 0; block < ownUnits.size();) {
        // A stretch of blocks in another script leaves the stream at the root.
        if (ownUnits[block] == 0) {
            while (++block < ownUnits.size() && ownUnits[block] == 0) {
            }
            state = RootRow;
            continue;
        }
        // The range takes in units that stand for none, as the punctuation of a Chinese text between the Latin letters
        // and the Kelvin sign, which folds to "k": a stretch begins at a block dense in units that stand for some.
        const size_t first = block * Block;
        const uint32_t own = OwnUnitsAmong(text.subspan(first), ownUnits[block]);
        if (isDense(own)) {
            for (++block; isDenseBlock(block) || isDenseBlock(block + 1); ++block) {
            }
            const size_t last = std::min(block * Block, text.size());
            SearchStretch(state, text, first, last, hits);
            work.steps += last - first;
            continue;
        }
        // Each run of units that stand for those of a signature begins at the root, unless it begins the block.
        size_t after = 0;
        for (uint32_t rest = own; rest != 0;) {
            const auto run = static_cast<size_t>(std::countr_zero(rest));
            const auto length = static_cast<size_t>(std::countr_one(rest >> run));
            if (run > after) state = RootRow;
            for (size_t unit = run; unit < run + length; ++unit) state = Step(state, text, first + unit, hits);
            work.steps += length;
            after = run + length;
            rest = after < Block ? rest & ~uint32_t{0} << after : 0;
        }
        if (after < std::min(Block, text.size() - first)) state = RootRow;
        ++block;
    }
}

uint32_t LiteralTable::OwnUnitsAmong(std::span<const char16_t> block, uint32_t inRange) const {
    uint32_t own = inRange;
    for (uint32_t rest = inRange; rest != 0; rest &= rest - 1) {
        const auto unit = static_cast<unsigned>(std::countr_zero(rest));
        own &= ~(uint32_t{ClassOf(block[unit]) == OtherUnits} << unit);
    }
    return own;
}

void LiteralTable::SearchStretch(Handle& state, std::span<const char16_t> text, size_t first, size_t last,
                                 std::vector<Hit>& hits) const {
    for (size_t offset = SearchInLanes(state, text, first, last, hits); offset < last; ++offset) {
        state = Step(state, text, offset, hits);
    }
}

/// The state after a unit is the longest suffix of the text that is a state, which is no longer than the longest
/// signature: so the units before the last `skipLength_` tell nothing of it. The units up to the first at which all of
/// a signature lies in the buffer are stepped over from the state of the stream; from there on the search passes by
/// the units at which no signature can end, and looks up the others; and the state after the buffer is that after its
/// last `skipLength_` units.
void LiteralTable::SearchBySkipping(Handle& state, std::span<const char16_t> text, std::vector<Hit>& hits,
                                    Work& work) const {
    const size_t stepped = std::min(text.size(), MaxSkipLength - 1);
    for (size_t offset = 0; offset < stepped; ++offset) state = Step(state, text, offset, hits);
    work.steps += stepped;
    if (stepped == text.size()) return;
    SkipOver(text, stepped, hits, work);
    state = RootRow;
    for (size_t offset = text.size() - std::min(text.size(), skipLength_); offset < text.size(); ++offset) {
        state = Next(state, text, offset) & ~EndsMatch;
    }
}

/// Whether more than a quarter of the bits of a block are set: counted by halves, quarters and so on, for the build
/// assumes no instruction that counts them.
static bool HasManyBits(uint32_t bits) {
    bits -= bits >> 1 & 0x5555'5555;
    bits = (bits & 0x3333'3333) + (bits >> 2 & 0x3333'3333);
    bits = (bits + (bits >> 4)) & 0x0f0f'0f0f;
    return (bits * 0x0101'0101 >> 24) > EndFilter::Block / 4;
}

/// The blocks of units are looked at before any of them is looked up, and the hits of each are added together.
void LiteralTable::SkipOver(std::span<const char16_t> text, size_t first, std::vector<Hit>& hits, Work& work) const {
    constexpr size_t Block = EndFilter::Block;
    const size_t blocks = (text.size() - first + Block - 1) / Block;
    std::vector<uint32_t> mayEnd(blocks);
    endFilter_.MayEndInBlocks(text.data() + first, text.size() - first, mayEnd.data());
    const auto endsOfBlock = [&](size_t block) -> EndFilter::Ends {
        if (block >= blocks || mayEnd[block] == 0) return {0, 0};
        const size_t at = first + block * Block;
        // Where many pairs end a signature, as in a text made of the ends of words, the units before them tell which
        // are worth a look-up, and which among the longer signatures.
        const EndFilter::Ends ends = at + Block <= text.size() && HasManyBits(mayEnd[block])
                                         ? endFilter_.EndIn(text.data() + at, mayEnd[block])
                                         : EndFilter::Ends{mayEnd[block], mayEnd[block]};
        // A list of many words has lines larger than a cache: the look-ups of a block are begun while the block
        // before it is looked up.
        if (!prefetches_) return ends;
        for (uint32_t candidates = ends.all; candidates != 0; candidates &= candidates - 1) {
            Prefetch(text, at + std::countr_zero(candidates), ends.ofLonger >> std::countr_zero(candidates) & 1);
        }
        return ends;
    };
    std::array<Hit, Block * MaxSkipLength> found;
    EndFilter::Ends next = endsOfBlock(0);
    size_t lookUps = 0;
    for (size_t block = 0; block < blocks; ++block) {
        const EndFilter::Ends ends = std::exchange(next, endsOfBlock(block + 1));
        size_t count = 0;
        for (uint32_t candidates = ends.all; candidates != 0; candidates &= candidates - 1) {
            const auto unit = static_cast<unsigned>(std::countr_zero(candidates));
            count += FindHitsEndingAt(text, first + block * Block + unit, ends.ofLonger >> unit & 1, &found[count]);
            ++lookUps;
        }
        if (count != 0) hits.insert(hits.end(), found.begin(), found.begin() + count);
    }
    work.lookUps += lookUps;
}

/// The `MaxSkipLength` units up to `offset`, the first in the lowest 16 bits.
static uint64_t UnitsEndingAt(std::span<const char16_t> text, size_t offset) {
    uint64_t units;
    std::memcpy(&units, &text[offset + 1 - LiteralTable::MaxSkipLength], sizeof units);
    return units;
}

void LiteralTable::Prefetch(std::span<const char16_t> text, size_t offset, bool mayEndLonger) const {
    const uint64_t units = UnitsEndingAt(text, offset);
    const auto prefetch = [&](LineKind kind) { __builtin_prefetch(&lines_[kind].lines[LineOf(kind, units)]); };
    if (mayEndLonger && (signatureLengths_ & 0b11000) != 0) prefetch(OfThree);
    if ((signatureLengths_ & 0b100) != 0) prefetch(OfTwo);
    if ((signatureLengths_ & 0b10) != 0) prefetch(OfOne);
}

/// The signatures that end at a unit with at least `MaxSkipLength - 1` units before it, from the longest, into room
/// for `MaxSkipLength`; returns how many. Each line's slots are weighed without a branch, and a branch is taken only
/// for each signature found, and for a line that goes on.
inline size_t LiteralTable::FindHitsEndingAt(std::span<const char16_t> text, size_t offset, bool mayEndLonger,
                                             Hit* found) const {
    static_assert(MaxSkipLength * sizeof(char16_t) == sizeof(uint64_t) && std::endian::native == std::endian::little);
    static constexpr std::array<uint64_t, MaxSkipLength + 1> Masks = {0, 0xffff'0000'0000'0000, 0xffff'ffff'0000'0000,
                                                                      0xffff'ffff'ffff'0000, ~uint64_t{0}};
    const uint64_t units = UnitsEndingAt(text, offset);
    size_t count = 0;
    const auto findInLine = [&](LineKind kind) {
        for (uint32_t number = LineOf(kind, units);;) {
            const Line& line = lines_[kind].lines[number];
            uint32_t matches = 0;
#pragma GCC unroll 4
            for (size_t slot = 0; slot < Line::Slots; ++slot) {
                matches |= uint32_t{(units & Masks[line.lengths[slot]]) == line.units[slot]} << slot;
            }
            for (; matches != 0; matches &= matches - 1) {
                const auto slot = static_cast<size_t>(std::countr_zero(matches));
                found[count++] = {line.ids[slot], line.lengths[slot], offset + 1};
            }
            if (line.next == 0) return;
            number = line.next;
        }
    };
    if (mayEndLonger && (signatureLengths_ & 0b11000) != 0) findInLine(OfThree);
    if ((signatureLengths_ & 0b100) != 0) findInLine(OfTwo);
    if ((signatureLengths_ & 0b10) != 0) findInLine(OfOne);
    return count;
}

/// Each look-up waits for the one before it, so equal stretches of the units from `first` to `last` are searched side
/// by side. Returns the offset after those that they cover, which is `first` for a few units, or for a stream that
/// stands deep in a long signature.
size_t LiteralTable::SearchInLanes(Handle& state, std::span<const char16_t> text, size_t first, size_t last,
                                   std::vector<Hit>& hits) const {
    constexpr size_t Lanes = 4;
    const size_t stretch = (last - first) / Lanes;
    const size_t runUp = std::min(longestSignature_, stretch / Lanes);
    if (stretch < Lanes * Lanes || depths_[NumberOf(state)] > runUp) return first;

    // A lane finds its state by a short run-up, which is the whole of the longest signature unless that is long.
    std::array<Lane, Lanes> lanes;
    for (size_t lane = 0; lane < Lanes; ++lane) {
        lanes[lane].first = first + lane * stretch;
        lanes[lane].start = lane == 0 ? state : RootRow;
        for (size_t offset = lane == 0 ? first : lanes[lane].first - runUp; offset < lanes[lane].first; ++offset) {
            lanes[lane].start = Next(lanes[lane].start, text, offset) & ~EndsMatch;
        }
        lanes[lane].state = lanes[lane].start;
    }

    for (size_t offset = 0; offset < stretch; ++offset) {
#pragma GCC unroll 4
        for (Lane& lane : lanes) lane.state = Step(lane.state, text, lane.first + offset, lane.hits);
    }
    for (size_t lane = 1; lane < Lanes; ++lane) {
        if (lanes[lane].start != lanes[lane - 1].state) {
            Resume(lanes[lane - 1].state, text, stretch, runUp, lanes[lane]);
        }
    }
    for (const Lane& lane : lanes) hits.insert(hits.end(), lane.hits.begin(), lane.hits.end());
    state = lanes.back().state;
    return first + Lanes * stretch;
}

/// Searches a lane again from the state in which the lane before it ended, as far as its own search was wrong: until
/// the state is no deeper than the units since its run-up began.
void LiteralTable::Resume(Handle from, std::span<const char16_t> text, size_t stretch, size_t runUp, Lane& lane) const {
    std::vector<Hit> hits;
    size_t offset = lane.first;
    for (Handle state = from; offset < lane.first + stretch;) {
        state = Step(state, text, offset++, hits);
        if (depths_[NumberOf(state)] <= offset - lane.first + runUp) break;
        if (offset == lane.first + stretch) lane.state = state;
    }
    std::erase_if(lane.hits, [&](const Hit& hit) { return hit.end <= offset; });
    lane.hits.insert(lane.hits.begin(), hits.begin(), hits.end());
}

}  // namespace wd::services::key_word_control::signature_tree
