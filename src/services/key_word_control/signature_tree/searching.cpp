/*
 * Searches a stream, buffer by buffer, for a tree's signatures by simulating a nondeterministic
 * automaton. `Search` takes each live entry through the edges of its state and then through the
 * one transition for its kind; what has already passed the current byte waits in `pendingStates`
 * until the byte is done. Runs and long gaps need progress of their own, which a cursor from the
 * searcher's pool holds for a single entry. Entries left in `activeStates` after a buffer go on in
 * the next call, so a match may span buffers. A searcher is made from a tree, fed in order and
 * then released.
 */
#include <algorithm>

#include "services/key_word_control/signature_tree/context.h"

// A new state starts at the root at every offset, and each byte moves all live states on together.

namespace wd::services::key_word_control::signature_tree {
namespace {

constexpr uint32_t StateArrayGrowth = 16;

/// False when memory has run out.
bool Append(TreeContext& searcher, StateArray& states, std::span<const StateEntry> added) {
    // `added` must not lie in `states` itself, for growing may move the array before the copy.
    const size_t needed = states.count + added.size();
    if (needed > states.capacity) {
        // Rounds up to a multiple of 16: 17 needed entries give a capacity of 32. The bound on the
        // bytes also keeps the capacity within its 32-bit field.
        const size_t capacity = (needed + StateArrayGrowth - 1) / StateArrayGrowth * StateArrayGrowth;
        if (capacity > UINT32_MAX / sizeof(StateEntry)) return false;
        const TreeAllocator& allocator = *searcher.allocator;
        const size_t size = capacity * sizeof(StateEntry);
        void* const grown = states.entries ? allocator.realloc(allocator.context, states.entries, size)
                                           : allocator.alloc(allocator.context, size);
        if (!grown) return false;
        states.entries = static_cast<StateEntry*>(grown);
        states.capacity = static_cast<uint32_t>(capacity);
    }
    std::ranges::copy(added, states.entries + states.count);
    states.count = static_cast<uint32_t>(needed);
    return true;
}

// The entry comes by value, so a copy of one in the same array outlives a move of that array.
bool Append(TreeContext& searcher, StateArray& states, StateEntry entry) {
    return Append(searcher, states, {&entry, 1});
}

// The reference holds only until `activeStates` grows, so callers fetch it anew after any step
// that may append.
StateEntry& CurrentEntry(const TreeContext& searcher) {
    return searcher.activeStates.entries[searcher.currentEntry];
}

TreeCursor* TakePooledCursor(TreeContext& searcher) {
    if (!searcher.cursorPool) {
        searcher.cursorPool = Allocate<CursorPool>(*searcher.allocator).release();
        if (!searcher.cursorPool) return nullptr;
        for (TreeCursor& cursor : searcher.cursorPool->cursors) {
            cursor.kind = TreeNodeKind::FreeCursor;
            cursor.pooled = true;
        }
    }
    // No free cursor lies below `firstFree`, so the scan starts there. Once it reaches the end,
    // further calls cost nothing until a release lowers it again.
    CursorPool& pool = *searcher.cursorPool;
    while (pool.firstFree < pool.cursors.size()) {
        TreeCursor& cursor = pool.cursors[pool.firstFree++];
        if (cursor.kind == TreeNodeKind::FreeCursor) return &cursor;
    }
    return nullptr;
}

/// A cursor that has passed one byte; null when memory has run out.
TreeCursor* TakeCursor(TreeContext& searcher, TreeNodeKind kind) {
    TreeCursor* cursor = TakePooledCursor(searcher);
    // A pool that is used up, or could not be allocated, is no failure yet: a cursor with a block
    // of its own does as well.
    if (!cursor) cursor = Allocate<TreeCursor>(*searcher.allocator).release();
    if (!cursor) return nullptr;
    // Until its kind changes, a pooled cursor still counts as free, and a later scan could hand it
    // out again.
    cursor->kind = kind;
    cursor->passed = 1;
    return cursor;
}

void ReleaseCursor(TreeContext& searcher, TreeCursor& cursor) {
    if (!cursor.pooled) return BlockDeleter{searcher.allocator}(&cursor);
    CursorPool& pool = *searcher.cursorPool;
    cursor.kind = TreeNodeKind::FreeCursor;
    pool.firstFree = std::min<size_t>(pool.firstFree, &cursor - pool.cursors.data());
}

TreeNode* LeaveNowhere(TreeNode&, uint8_t, TreeContext&) {
    return nullptr;
}

TreeNode* LeaveArray(TreeNode& node, uint8_t byte, TreeContext&) {
    return (*node.table)[byte];
}

TreeNode* LeaveList(TreeNode& node, uint8_t byte, TreeContext&) {
    // The entries ascend by byte, so the search may stop at the first that is not below the one
    // sought.
    ListEntry* entry = node.list;
    while (entry && entry->byte < byte) entry = entry->next;
    return entry && entry->byte == byte ? &entry->child : nullptr;
}

TreeNode* EnterRun(TreeNode& node, uint8_t byte, TreeContext& searcher) {
    // The first byte is tested before a cursor is taken, so a mismatch costs no allocation. A run
    // needs at least two bytes, since `FollowRun` reads the one at `passed`, now 1, without a
    // check.
    if (node.run->Bytes().front() != byte) return nullptr;
    TreeCursor* const cursor = TakeCursor(searcher, TreeNodeKind::RunCursor);
    if (cursor) cursor->run = node.run;
    return cursor;
}

TreeNode* FollowRun(TreeNode& state, uint8_t byte, TreeContext& searcher) {
    auto& cursor = static_cast<TreeCursor&>(state);
    // Fetched before the release below, after which the cursor may be gone. In a run of three
    // bytes, the second makes `passed` 2 and keeps the cursor; the third gives it up and leads to
    // `run.end`.
    RunBlock& run = *cursor.run;
    const bool matches = run.Bytes()[cursor.passed++] == byte;
    if (matches && cursor.passed < run.length) return &cursor;
    ReleaseCursor(searcher, cursor);
    return matches ? &run.end : nullptr;
}

/// The gap may end after this byte; until it is at its longest, the cursor also goes on in an entry of its own.
TreeNode* FollowGap(TreeNode& state, uint8_t, TreeContext& searcher) {
    auto& cursor = static_cast<TreeCursor&>(state);
    // Read first, for the cursor may be released before the return.
    TreeNode* const next = cursor.next;
    // With a limit of 3, the first byte makes `passed` 2 and queues the cursor again; the second
    // makes it 3 and releases it. Both bytes send the current entry on to `next`.
    const bool goesOn = ++cursor.passed < cursor.limit &&
                        Append(searcher, searcher.pendingStates, {&cursor, CurrentEntry(searcher).start});
    if (!goesOn) ReleaseCursor(searcher, cursor);
    return next;
}

constexpr Transitions MakeTransitions(std::initializer_list<std::pair<TreeNodeKind, Transition>> routines) {
    Transitions transitions{};
    // A kind without a routine ends the entry, but only after its edges have been followed.
    transitions.fill(LeaveNowhere);
    for (const auto& [kind, routine] : routines) transitions[static_cast<size_t>(kind)] = routine;
    return transitions;
}

bool Matches(const Element& element, uint8_t byte) {
    switch (element.kind) {
        // A mask of 0xF0 with the value 0x40 takes 0x40 to 0x4F.
        case ElementKind::AndMask: return (byte & element.A()) == element.B();
        // A mask of 0x20 with the value 0x61 takes both 0x41 and 0x61, the two cases of one
        // letter.
        case ElementKind::OrMask: return (byte | element.A()) == element.B();
        case ElementKind::Range: return element.A() <= byte && byte <= element.B();
        default: return false;
    }
}

/// The search of one buffer. Any failure of a step ends it.
class Search {
public:
    Search(TreeContext& searcher, TreeFoundCallback found, void* foundContext)
        : searcher_(searcher), found_(found), foundContext_(foundContext) {}

    qor::ResultCode Run(std::span<const uint8_t> data, uint32_t startLimit) {
        StateArray& active = searcher_.activeStates;
        for (uint32_t& index = searcher_.index = 0; index < data.size(); ++index) {
            // The limit is inclusive: with 3, matches may start at offsets 0 to 3. Later bytes
            // only serve entries still alive, and the loop stops early when none is left.
            if (index <= startLimit) {
                if (!Append(searcher_, active, {searcher_.root, searcher_.position + index})) {
                    return qor::result::OutOfMemory;
                }
            } else if (active.count == 0) {
                break;
            }
            if (const auto result = AdvanceAll(data[index]); qor::Failed(result)) return result;
        }
        return qor::result::Ok;
    }

private:
    qor::ResultCode AdvanceAll(uint8_t byte) {
        // The count is read anew each time, because opening a gap appends entries that must still
        // see this byte, and a dead entry shrinks the array.
        for (searcher_.currentEntry = 0; searcher_.currentEntry < searcher_.activeStates.count;) {
            // A copy, since following an edge may move the array.
            const StateEntry entry = CurrentEntry(searcher_);
            for (TreeEdge* edge = entry.state->edges; edge; edge = edge->next) {
                if (const auto result = FollowEdge(*edge, entry.start, byte); qor::Failed(result)) return result;
            }
            if (const auto result = Advance(entry, byte); qor::Failed(result)) return result;
        }
        // These entries have already passed this byte; joining the active ones any sooner would
        // make them see it twice. The count is cleared only after the copy, so a failed append
        // leaves them their cursors.
        StateArray& pending = searcher_.pendingStates;
        if (pending.count > 0 && !Append(searcher_, searcher_.activeStates, pending.Entries())) {
            return qor::result::OutOfMemory;
        }
        pending.count = 0;
        return qor::result::Ok;
    }

    qor::ResultCode Advance(StateEntry entry, uint8_t byte) {
        const Transition transition = searcher_.transitions[static_cast<size_t>(entry.state->kind)];
        TreeNode* const next = transition(*entry.state, byte, searcher_);
        if (!next) {
            StateArray& active = searcher_.activeStates;
            // The last entry fills the place of the dead one. `currentEntry` stays put, so that
            // the moved entry gets this byte too.
            CurrentEntry(searcher_) = active.entries[--active.count];
            return qor::result::Ok;
        }
        // Before the report, which may end the search: the old state may be a cursor that has just been given up.
        CurrentEntry(searcher_).state = next;
        ++searcher_.currentEntry;
        return Report(*next, entry.start);
    }

    // A match adds an entry rather than moving the current one, so several edges and the
    // transition can all succeed on one byte. Entries that meet in one state are not merged.
    qor::ResultCode FollowEdge(TreeEdge& edge, uint64_t start, uint8_t byte) {
        if (edge.element.kind == ElementKind::Gap) {
            return OpenGap(edge, start) ? qor::result::Ok : qor::result::OutOfMemory;
        }
        if (!Matches(edge.element, byte)) return qor::result::Ok;
        if (!Append(searcher_, searcher_.pendingStates, {&edge.target, start})) return qor::result::OutOfMemory;
        return Report(edge.target, start);
    }

    /// The target sees this byte and the next one; a cursor stands for the longer gaps.
    bool OpenGap(TreeEdge& edge, uint64_t start) {
        // The active entry stands for an empty gap, the pending one for a gap of one byte. With an
        // argument of 3, the cursor adds the gaps of two and three.
        if (!Append(searcher_, searcher_.activeStates, {&edge.target, start}) ||
            !Append(searcher_, searcher_.pendingStates, {&edge.target, start})) {
            return false;
        }
        if (edge.element.argument <= 1) return true;

        TreeCursor* const cursor = TakeCursor(searcher_, TreeNodeKind::GapCursor);
        if (!cursor) return false;
        cursor->limit = edge.element.argument;
        cursor->next = &edge.target;
        const bool queued = Append(searcher_, searcher_.pendingStates, {cursor, start});
        // No entry holds the cursor yet, so nothing else would release it.
        if (!queued) ReleaseCursor(searcher_, *cursor);
        return queued;
    }

    qor::ResultCode Report(const TreeNode& reached, uint64_t start) const {
        if (reached.id == 0) return qor::result::Ok;
        const uint32_t end = searcher_.index + 1;
        // Positions count from the start of the stream, offsets from that of the buffer. A match
        // that started at 98 and ends with byte 2 of a buffer at position 100 has an end of 3, a
        // length of 5 and an offset of -2.
        const auto length = static_cast<uint32_t>(searcher_.position + end - start);
        const auto answer = found_(foundContext_, reached.id, static_cast<int32_t>(end - length), start, length);
        // Only a cancellation stops the search; any other answer, even a failure, lets it go on.
        return answer == qor::result::OperationCancelled ? answer : qor::result::Ok;
    }

    TreeContext& searcher_;
    const TreeFoundCallback found_;
    void* const foundContext_;
};

}  // namespace

// Under this table, states move on by their edges alone.
constinit const Transitions NoTransitions = MakeTransitions({});

constinit const Transitions BuiltTreeTransitions = MakeTransitions({
    {TreeNodeKind::Array, LeaveArray},
    {TreeNodeKind::List, LeaveList},
    {TreeNodeKind::Run, EnterRun},
    {TreeNodeKind::RunCursor, FollowRun},
    {TreeNodeKind::GapCursor, FollowGap},
});

qor::ResultCode TreeGetSeacherContext(const TreeContext* tree, const TreeAllocator* allocator, TreeContext** searcher) {
    if (!tree || !searcher) return qor::result::InvalidArgument;
    if (tree->tag != TreeTag::InMemory) return UnknownTag;
    if (!allocator) allocator = tree->allocator;

    *searcher = Allocate<TreeContext>(*allocator).release();
    if (!*searcher) return qor::result::OutOfMemory;
    // The copy shares the nodes under `root`, so the tree must outlive its searchers. The pool and
    // the state arrays are reset because each searcher has to own its own.
    TreeContext& copy = ** searcher = *tree;
    copy.allocator = allocator;
    copy.cursorPool = nullptr;
    copy.activeStates = copy.pendingStates = {};
    return qor::result::Ok;
}

qor::ResultCode TreeSearchData(TreeContext* searcher, const uint8_t* data, uint32_t length, uint32_t startLimit,
                               TreeFoundCallback found, void* foundContext) {
    if (!searcher->root) return qor::result::Unexpected;
    const qor::ResultCode result = Search(*searcher, found, foundContext).Run({data, length}, startLimit);
    // Added only after the run, which reckons starts from the old position. An early stop adds
    // just the bytes gone through, not `length`.
    searcher->position += searcher->index;
    return result;
}

void TreeReleaseSearcherContext(TreeContext* searcher) {
    // Both arrays are visited, as a search that ended within a byte leaves pending entries. Only
    // cursors are released here, the other states being nodes of the tree, and this precedes
    // `FreeContext` because `ReleaseCursor` uses the context's pool and allocator.
    for (const StateArray& states : {searcher->activeStates, searcher->pendingStates}) {
        for (const StateEntry& entry : states.Entries()) {
            if (entry.state->kind == TreeNodeKind::RunCursor || entry.state->kind == TreeNodeKind::GapCursor) {
                ReleaseCursor(*searcher, static_cast<TreeCursor&>(*entry.state));
            }
        }
    }
    FreeContext(searcher);
}

}  // namespace wd::services::key_word_control::signature_tree
