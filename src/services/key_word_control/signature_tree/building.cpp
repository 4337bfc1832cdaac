#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "services/key_word_control/signature_tree/context.h"

namespace wd::services::key_word_control::signature_tree {
namespace {

using Bytes = std::span<const uint8_t>;

constexpr uint8_t Escape = 0x9b;
constexpr size_t MinRunLength = 2;
constexpr size_t MaxListChildren = 11;

/// Takes a little-endian number off `text`.
template <class Number>
bool Take(Bytes& text, Number& number) {
    if (text.size() < sizeof number) return false;
    number = 0;
    for (size_t i = sizeof number; i-- > 0;) number = static_cast<Number>(uint32_t{number} << 8 | text[i]);
    text = text.subspan(sizeof number);
    return true;
}

/// Takes what follows an escape byte off `text`. Nothing for an element that is unknown, cut short or matches no byte.
std::optional<Element> TakeElement(Bytes& text) {
    uint8_t kind = 0;
    if (!Take(text, kind)) return {};
    Element element{.kind = static_cast<ElementKind>(kind)};
    const auto takePair = [&] {
        uint16_t pair = 0;
        const bool taken = Take(text, pair);
        element.argument = pair;
        return taken;
    };

    bool valid = false;
    switch (element.kind) {
        case ElementKind::AndMask: valid = takePair() && (element.B() & element.A()) == element.B(); break;
        case ElementKind::OrMask: valid = takePair() && (element.B() | element.A()) == element.B(); break;
        case ElementKind::Range: valid = takePair() && element.A() < element.B(); break;
        case ElementKind::Gap: valid = takePair(); break;
        case ElementKind::InertTriple: valid = Take(text, element.argument) && Take(text, element.key16); break;
        case ElementKind::InertKeyed: valid = Take(text, element.key16) && Take(text, element.argument); break;
        case ElementKind::InertFirstMark:
        case ElementKind::InertSecondMark: valid = true; break;
    }
    return valid ? std::optional(element) : std::nullopt;
}

void MakeList(TreeNode& node, ListEntry* first) {
    node.kind = TreeNodeKind::List;
    node.list = first;
}

void MakeRun(TreeNode& node, RunBlock* run) {
    node.kind = TreeNodeKind::Run;
    node.run = run;
}

bool IsBareLeaf(const TreeNode& node) {
    return node.kind == TreeNodeKind::List && !node.list && !node.edges;
}

bool IsFullList(const TreeNode& node) {
    if (node.kind != TreeNodeKind::List) return false;
    size_t children = 0;
    ForEachChild(node, [&](uint8_t, TreeNode&) { ++children; });
    return children >= MaxListChildren;
}

/// Every step returns the node that it reaches, or null when memory has run out. It allocates all that it needs before
/// it links anything, so that a failure leaves a sound tree.
class Builder {
public:
    explicit Builder(const TreeAllocator& allocator) : allocator_(allocator) {}

    TreeNode* AddLiterals(TreeNode& from, Bytes bytes) const {
        Place place{&from};
        for (; !bytes.empty() && place.node; bytes = bytes.subspan(1)) {
            if (IsBareLeaf(*place.node) && bytes.size() >= MinRunLength) return AddRun(*place.node, bytes);
            place = AddByte(place, bytes.front());
        }
        return place.passed > 0 ? SplitRun(place) : place.node;
    }

    TreeNode* AddEdge(TreeNode& from, const Element& element) const {
        if (from.kind == TreeNodeKind::Run && !SplitRun({&from})) return nullptr;

        // Keyed edges lead the list, in the order of their keys.
        const auto staysAhead = [&](const Element& other) {
            return element.kind != ElementKind::InertKeyed ||
                   (other.kind == ElementKind::InertKeyed && other.key16 <= element.key16);
        };
        TreeEdge** link = &from.edges;
        for (; *link && staysAhead((*link)->element); link = &(*link)->next) {
            if ((*link)->element == element) return &(*link)->target;
        }
        auto edge = Allocate<TreeEdge>(allocator_);
        if (!edge) return nullptr;
        edge->element = element;
        edge->next = *link;
        *link = edge.release();
        return &(*link)->target;
    }

private:
    Place AddByte(Place place, uint8_t byte) const {
        TreeNode* node = place.node;
        if (node->kind == TreeNodeKind::Run) {
            if (place.NextRunByte() == byte) return place.AfterRunByte();
            node = SplitRun(place);
        }
        if (!node || (IsFullList(*node) && !ConvertToArray(*node))) return {};
        return {node->kind == TreeNodeKind::Array ? AddToArray(*node, byte) : AddToList(*node, byte)};
    }

    TreeNode* AddToArray(TreeNode& node, uint8_t byte) const {
        TreeNode*& child = (*node.table)[byte];
        if (!child) child = Allocate<TreeNode>(allocator_).release();
        return child;
    }

    TreeNode* AddToList(TreeNode& node, uint8_t byte) const {
        ListEntry** link = &node.list;
        while (*link && (*link)->byte < byte) link = &(*link)->next;
        if (!*link || (*link)->byte != byte) {
            auto entry = NewEntry(byte);
            if (!entry) return nullptr;
            entry->next = *link;
            *link = entry.release();
        }
        return &(*link)->child;
    }

    TreeNode* AddRun(TreeNode& leaf, Bytes bytes) const {
        auto run = NewRun(bytes);
        if (!run) return nullptr;
        MakeRun(leaf, run.release());
        return &leaf.run->end;
    }

    bool ConvertToArray(TreeNode& node) const {
        auto table = Allocate<ChildTable>(allocator_);
        std::array<Block<TreeNode>, MaxListChildren> children;
        for (auto& child : children) child = Allocate<TreeNode>(allocator_);
        if (!table || std::ranges::any_of(children, std::logical_not())) return false;

        for (auto& child : children) {
            const Block<ListEntry> entry(std::exchange(node.list, node.list->next), {&allocator_});
            *child = entry->child;
            (*table)[entry->byte] = child.release();
        }
        node.kind = TreeNodeKind::Array;
        node.table = table.release();
        return true;
    }

    /// Makes a list node of a place in a run. The run's own node keeps its id.
    TreeNode* SplitRun(Place place) const {
        TreeNode& node = *place.node;
        const Bytes bytes = node.run->Bytes();
        const Bytes behind = bytes.subspan(place.passed + 1);

        auto frontEntry = place.passed == 1 ? NewEntry(bytes.front()) : nullptr;
        auto branch = NewEntry(place.NextRunByte());
        auto lastEntry = behind.size() == 1 ? NewEntry(behind.front()) : nullptr;
        auto lastRun = behind.size() >= MinRunLength ? NewRun(behind) : nullptr;
        if ((place.passed == 1 && !frontEntry) || !branch || (!behind.empty() && !lastEntry && !lastRun))
            return nullptr;

        (lastRun ? lastRun->end : lastEntry ? lastEntry->child : branch->child) = node.run->end;
        TreeNode* const split = CutRun(node, place.passed, std::move(frontEntry));
        if (!split) return nullptr;
        if (lastRun) MakeRun(branch->child, lastRun.release());
        if (lastEntry) MakeList(branch->child, lastEntry.release());
        MakeList(*split, branch.release());
        return split;
    }

    /// Leaves the first `length` bytes of a run, with a leaf after them. A single byte goes into `entry`.
    TreeNode* CutRun(TreeNode& node, uint32_t length, Block<ListEntry> entry) const {
        if (length < MinRunLength) {
            BlockDeleter{&allocator_}(node.run);
            MakeList(node, entry.release());
            return node.list ? &node.list->child : &node;
        }
        void* const shrunk = allocator_.realloc(allocator_.context, node.run, sizeof(RunBlock) + length);
        if (!shrunk) return nullptr;
        node.run = static_cast<RunBlock*>(shrunk);
        node.run->length = length;
        node.run->end = {};
        return &node.run->end;
    }

    Block<ListEntry> NewEntry(uint8_t byte) const {
        auto entry = Allocate<ListEntry>(allocator_);
        if (entry) entry->byte = byte;
        return entry;
    }

    Block<RunBlock> NewRun(Bytes bytes) const {
        auto run = Allocate<RunBlock>(allocator_, bytes.size());
        if (!run) return run;
        run->length = static_cast<uint32_t>(bytes.size());
        std::ranges::copy(bytes, run->Bytes().begin());
        return run;
    }

    const TreeAllocator& allocator_;
};

qor::ResultCode SetUpForBuilding(TreeContext& tree) {
    tree.root = Allocate<TreeNode>(*tree.allocator).release();
    if (!tree.root) return qor::result::OutOfMemory;
    tree.tag = TreeTag::InMemory;
    tree.mode = TreeMode::Building;
    tree.transitions = BuiltTreeTransitions;
    return qor::result::Ok;
}

/// Leads `node` from the root to where the signature ends.
qor::ResultCode AddPath(const Builder& builder, Bytes signature, TreeNode*& node) {
    while (!signature.empty()) {
        const bool escaped = signature.front() == Escape;
        if (escaped) signature = signature.subspan(1);

        if (escaped && (signature.empty() || signature.front() != Escape)) {
            const std::optional<Element> element = TakeElement(signature);
            if (!element) return qor::result::InvalidArgument;
            node = builder.AddEdge(*node, *element);
        } else {
            const Bytes literals(signature.begin(), std::find(signature.begin() + 1, signature.end(), Escape));
            signature = signature.subspan(literals.size());
            node = builder.AddLiterals(*node, literals);
        }
        if (!node) return qor::result::OutOfMemory;
    }
    return qor::result::Ok;
}

}  // namespace

qor::ResultCode TreeConvertRaw2Signature(const uint8_t* raw, uint32_t rawLength, uint8_t* buffer, uint32_t bufferSize,
                                         uint32_t* length) {
    if (!raw || (!buffer && bufferSize > 0)) return qor::result::InvalidArgument;
    const Bytes bytes(raw, rawLength == NulTerminated ? std::strlen(reinterpret_cast<const char*>(raw)) : rawLength);
    if (bytes.empty()) return qor::result::InvalidArgument;

    uint32_t needed = 0;
    const auto write = [&](uint8_t byte) {
        if (needed < bufferSize) buffer[needed] = byte;
        ++needed;
    };
    for (const uint8_t byte : bytes) {
        if (byte == Escape) write(Escape);
        write(byte);
    }
    if (length) *length = needed;
    return bufferSize > 0 && bufferSize < needed ? qor::result::BufferTooSmall : qor::result::Ok;
}

qor::ResultCode TreeAddSignature(TreeContext* tree, const uint8_t* signature, uint32_t length, uint32_t id,
                                 uint32_t* storedId) {
    if (storedId) *storedId = 0;
    if (!tree || !signature || length == 0 || id == 0) return qor::result::InvalidArgument;
    if (tree->tag == TreeTag::None) {
        if (const auto result = SetUpForBuilding(*tree); qor::Failed(result)) return result;
    }
    if (tree->mode != TreeMode::Building) return NotInBuildingMode;

    TreeNode* node = tree->root;
    if (const auto result = AddPath(Builder(*tree->allocator), {signature, length}, node); qor::Failed(result)) {
        return result;
    }

    if (storedId) *storedId = node->id != 0 ? node->id : id;
    if (node->id != 0) return qor::result::Found;
    node->id = id;
    tree->highestId = std::max(tree->highestId, id);
    if (tree->lowestId == 0 || tree->lowestId > id) tree->lowestId = id;
    return qor::result::Ok;
}

}  // namespace wd::services::key_word_control::signature_tree
