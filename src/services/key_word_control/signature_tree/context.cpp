#include "services/key_word_control/signature_tree/context.h"

#include <utility>

namespace wd::services::key_word_control::signature_tree {
namespace {

/// Everything that hangs on `node`, but not the node itself.
void FreeBelow(TreeNode& node, const BlockDeleter& release) {
    ForEachChild(node, [&](uint8_t, TreeNode& child) { FreeBelow(child, release); });
    if (node.kind == TreeNodeKind::Run) FreeBelow(node.run->end, release);
    for (TreeEdge* edge = node.edges; edge; edge = edge->next) FreeBelow(edge->target, release);

    while (node.edges) release(std::exchange(node.edges, node.edges->next));
    if (node.kind == TreeNodeKind::Run) {
        release(node.run);
    } else if (node.kind == TreeNodeKind::Array) {
        for (TreeNode* child : *node.table) release(child);
        release(node.table);
    } else {
        while (node.list) release(std::exchange(node.list, node.list->next));
    }
}

}  // namespace

void TreeResetContext(TreeContext* context, const TreeAllocator* allocator) {
    if (context->allocator) {
        const BlockDeleter release{context->allocator};
        release(context->cursorPool);
        release(context->activeStates.entries);
        release(context->pendingStates.entries);
    }
    *context = {};
    context->allocator = allocator;
}

void FreeContext(TreeContext* context) {
    TreeResetContext(context, context->allocator);
    BlockDeleter{context->allocator}(context);
}

qor::ResultCode TreeInit(const TreeAllocator* allocator, TreeContext** tree) {
    if (!allocator || !tree) return qor::result::InvalidArgument;
    *tree = Allocate<TreeContext>(*allocator).release();
    if (!*tree) return qor::result::OutOfMemory;
    TreeResetContext(*tree, allocator);
    return qor::result::Ok;
}

qor::ResultCode TreeDone(TreeContext* tree) {
    if (tree->tag == TreeTag::InMemory && tree->mode == TreeMode::Building) {
        const BlockDeleter release{tree->allocator};
        FreeBelow(*tree->root, release);
        release(tree->root);
    }
    FreeContext(tree);
    return qor::result::Ok;
}

}  // namespace wd::services::key_word_control::signature_tree
