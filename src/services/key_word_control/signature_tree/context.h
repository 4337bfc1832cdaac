#pragma once

#include <array>
#include <memory>
#include <new>
#include <span>

#include "services/key_word_control/signature_tree/signature_tree.h"

// The engine's own data: a trie of bytes, whose nodes take one of three shapes, with edges for the escaped elements.

namespace wd::services::key_word_control::signature_tree {

enum class TreeNodeKind : uint8_t {
    FreeCursor = 0,
    Array = 1,
    List = 2,
    Run = 3,
    RunCursor = 4,
    GapCursor = 22,
};

inline constexpr size_t NodeKindCount = 32;

struct ListEntry;
struct RunBlock;
struct TreeEdge;
struct TreeNode;

using ChildTable = std::array<TreeNode*, 256>;

struct TreeNode {
    TreeNodeKind kind = TreeNodeKind::List;
    uint32_t id = 0;  ///< Of the signature that ends here.
    union {
        ListEntry* list = nullptr;  ///< In ascending order of bytes.
        ChildTable* table;
        RunBlock* run;
    };
    TreeEdge* edges = nullptr;  ///< A run node has none.
};

struct ListEntry {
    uint8_t byte = 0;
    ListEntry* next = nullptr;
    TreeNode child;
};

/// A chain of two or more bytes without a branch. The bytes follow the block.
struct RunBlock {
    TreeNode end;
    uint32_t length = 0;

    std::span<uint8_t> Bytes() { return {reinterpret_cast<uint8_t*>(this + 1), length}; }
};

enum class ElementKind : uint8_t {
    AndMask = 0x00,
    OrMask = 0x01,
    Range = 0x10,
    Gap = 0x11,
    InertTriple = 0x12,
    InertKeyed = 0x20,
    InertFirstMark = 0x31,
    InertSecondMark = 0x32,
};

struct Element {
    ElementKind kind{};
    uint16_t key16 = 0;
    uint32_t argument = 0;

    uint8_t A() const { return static_cast<uint8_t>(argument); }
    uint8_t B() const { return static_cast<uint8_t>(argument >> 8); }

    bool operator==(const Element&) const = default;
};

struct TreeEdge {
    Element element;
    TreeNode target;
    TreeEdge* next = nullptr;
};

/// A searcher's state at a place that is no node: inside a run or a gap. One state entry owns it.
struct TreeCursor : TreeNode {
    uint32_t passed = 0;       ///< Bytes of the run or gap.
    uint32_t limit = 0;        ///< The longest gap.
    TreeNode* next = nullptr;  ///< The node after the gap.
    bool pooled = false;
};

struct CursorPool {
    std::array<TreeCursor, 256> cursors;
    size_t firstFree = 0;  ///< None before it is free.
};

/// A partial match.
struct StateEntry {
    TreeNode* state;
    uint64_t start;
};

struct StateArray {
    uint32_t capacity = 0;
    uint32_t count = 0;
    StateEntry* entries = nullptr;

    std::span<StateEntry> Entries() const { return {entries, count}; }
};

/// The state that follows `state` on `byte`, or null. A cursor that is not returned is no longer the entry's.
using Transition = TreeNode* (*)(TreeNode& state, uint8_t byte, TreeContext& searcher);
using Transitions = std::array<Transition, NodeKindCount>;

extern const Transitions NoTransitions;
extern const Transitions BuiltTreeTransitions;

enum class TreeTag : uint32_t { None = 0, InMemory = 0x32424454 /* "TDB2" */ };
enum class TreeMode : uint32_t { None = 0, Building = 1 };

struct TreeContext {
    TreeTag tag = TreeTag::None;
    uint32_t lowestId = 0;
    uint32_t highestId = 0;
    TreeMode mode = TreeMode::None;
    TreeNode* root = nullptr;  ///< A searcher borrows its tree's.

    StateArray activeStates;
    StateArray pendingStates;  ///< Those that see their first byte at the next offset.
    uint64_t position = 0;     ///< Of the current buffer in the stream.
    uint32_t index = 0;        ///< In the current buffer.
    uint32_t currentEntry = 0;

    const TreeAllocator* allocator = nullptr;
    CursorPool* cursorPool = nullptr;
    Transitions transitions = NoTransitions;
};

/// Frees what a searcher owns, but no nodes.
void TreeResetContext(TreeContext* context, const TreeAllocator* allocator);

/// Resets the context and frees it.
void FreeContext(TreeContext* context);

struct BlockDeleter {
    const TreeAllocator* allocator = nullptr;

    void operator()(void* block) const {
        if (block) allocator->free(allocator->context, block);
    }
};

/// Owns a block until it is linked into a context.
template <class T>
using Block = std::unique_ptr<T, BlockDeleter>;

/// Null when memory has run out.
template <class T>
Block<T> Allocate(const TreeAllocator& allocator, size_t extraBytes = 0) {
    void* const memory = allocator.alloc(allocator.context, sizeof(T) + extraBytes);
    return {memory ? new (memory) T{} : nullptr, {&allocator}};
}

/// Calls `visit(byte, child)` for the children of a list or array node.
template <class Visit>
void ForEachChild(const TreeNode& node, Visit visit) {
    if (node.kind == TreeNodeKind::List) {
        for (ListEntry* entry = node.list; entry; entry = entry->next) visit(entry->byte, entry->child);
    } else if (node.kind == TreeNodeKind::Array) {
        for (size_t byte = 0; byte < node.table->size(); ++byte) {
            if (TreeNode* child = (*node.table)[byte]) visit(static_cast<uint8_t>(byte), *child);
        }
    }
}

/// A node, or the place after the first `passed` bytes of a run node's run.
struct Place {
    TreeNode* node = nullptr;
    uint32_t passed = 0;

    uint8_t NextRunByte() const { return node->run->Bytes()[passed]; }
    Place AfterRunByte() const {
        return passed + 1 == node->run->length ? Place{&node->run->end} : Place{node, passed + 1};
    }
};

}  // namespace wd::services::key_word_control::signature_tree
