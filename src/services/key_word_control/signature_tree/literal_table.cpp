#include "services/key_word_control/signature_tree/literal_table.h"

#include <bitset>

#include "services/key_word_control/signature_tree/context.h"

namespace wd::services::key_word_control::signature_tree {

/// The tree with its runs spelt out, breadth first.
struct LiteralTable::Trie {
    struct Vertex {
        Place place;
        State parent = Start;
        uint8_t byte = 0;

        uint32_t Id() const { return place.passed == 0 ? place.node->id : 0; }
    };

    void AddChildren(State parent) {
        const Place place = vertices[parent].place;
        if (place.node->kind == TreeNodeKind::Run) return Add({place.AfterRunByte(), parent, place.NextRunByte()});
        ForEachChild(*place.node, [&](uint8_t byte, TreeNode& child) { Add({{&child}, parent, byte}); });
    }

    void Add(const Vertex& vertex) {
        vertices.push_back(vertex);
        usedBytes.set(vertex.byte);
        signatures += vertex.Id() != 0;
    }

    size_t Columns() const { return usedBytes.count() + 1; }

    size_t TableBytes() const {
        return vertices.size() * (Columns() * sizeof(State) + sizeof(uint32_t)) + signatures * sizeof(Match);
    }

    std::vector<Vertex> vertices;
    std::bitset<256> usedBytes;
    size_t signatures = 0;
};

std::unique_ptr<const LiteralTable> LiteralTable::Derive(const TreeContext& tree) {
    if (!tree.root) return nullptr;
    Trie trie;
    trie.vertices.push_back({.place = {tree.root}});
    for (State state = Start; state < trie.vertices.size(); ++state) {
        if (trie.vertices[state].place.node->edges || trie.TableBytes() > MaxBytes) return nullptr;
        trie.AddChildren(state);
    }
    return std::unique_ptr<const LiteralTable>(new LiteralTable(trie));
}

LiteralTable::LiteralTable(const Trie& trie)
    : transitions_(trie.Columns() * trie.vertices.size(), Start), firstMatch_(trie.vertices.size(), NoMatch) {
    const size_t states = trie.vertices.size();
    for (size_t byte = 0, used = 0; byte < columns_.size(); ++byte) {
        columns_[byte] = &transitions_[trie.usedBytes[byte] ? ++used * states : 0];
    }
    matches_.reserve(trie.signatures);
    for (size_t state = states - 1; state != Start; state = trie.vertices[state].parent) ++longestSignature_;

    // A state goes where its longest proper suffix goes, except to its own children. That suffix is shallower, and
    // so is complete by then.
    std::vector<State> suffix(states, Start);
    State child = Start + 1;
    for (State state = Start; state < states; ++state) {
        for (size_t column = 0; column < transitions_.size(); column += states) {
            transitions_[column + state] = transitions_[column + suffix[state]];
        }
        for (; child < states && trie.vertices[child].parent == state; ++child) {
            const Trie::Vertex& vertex = trie.vertices[child];
            State& transition = columns_[vertex.byte][state];
            suffix[child] = transition & ~EndsMatch;
            firstMatch_[child] = firstMatch_[suffix[child]];
            if (vertex.Id() != 0) {
                matches_.push_back({vertex.Id(), firstMatch_[child]});
                firstMatch_[child] = static_cast<uint32_t>(matches_.size() - 1);
            }
            transition = firstMatch_[child] == NoMatch ? child : child | EndsMatch;
        }
    }
}

inline LiteralTable::State LiteralTable::Step(State state, std::span<const uint8_t> data, size_t offset,
                                              std::vector<Hit>& hits) const {
    state = columns_[data[offset]][state];
    if (state & EndsMatch) [[unlikely]] {
        state &= ~EndsMatch;
        AddHits(state, offset + 1, hits);
    }
    return state;
}

void LiteralTable::AddHits(State state, size_t end, std::vector<Hit>& hits) const {
    for (uint32_t match = firstMatch_[state]; match != NoMatch; match = matches_[match].next) {
        hits.push_back({matches_[match].id, end});
    }
}

std::vector<LiteralTable::Hit> LiteralTable::Search(State& state, std::span<const uint8_t> data) const {
    std::vector<Hit> hits;
    State current = state;
    for (size_t offset = SearchInLanes(current, data, hits); offset < data.size(); ++offset) {
        current = Step(current, data, offset, hits);
    }
    state = current;
    return hits;
}

/// Each look-up waits for the one before it, so equal stretches of the buffer are searched side by side. Returns how
/// many bytes they cover, which is none of a short buffer.
size_t LiteralTable::SearchInLanes(State& state, std::span<const uint8_t> data, std::vector<Hit>& hits) const {
    constexpr size_t Lanes = 4;
    const size_t stretch = data.size() / Lanes;
    if (stretch < Lanes * longestSignature_) return 0;

    // A state depends on no more bytes than the longest signature has, so a lane finds its own by a short run-up.
    std::array<State, Lanes> states = {state};
    for (size_t lane = 1; lane < Lanes; ++lane) {
        for (const uint8_t byte : data.first(lane * stretch).last(longestSignature_)) {
            states[lane] = columns_[byte][states[lane]] & ~EndsMatch;
        }
    }

    std::array<std::vector<Hit>, Lanes> laneHits;
    for (size_t offset = 0; offset < stretch; ++offset) {
#pragma GCC unroll 4
        for (size_t lane = 0; lane < Lanes; ++lane) {
            states[lane] = Step(states[lane], data, lane * stretch + offset, laneHits[lane]);
        }
    }
    for (const std::vector<Hit>& more : laneHits) hits.insert(hits.end(), more.begin(), more.end());
    state = states.back();
    return Lanes * stretch;
}

}  // namespace wd::services::key_word_control::signature_tree
