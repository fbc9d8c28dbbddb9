// The releases cextra runs on the client: an attribute tree from TREE_getTree and an attribute
// list, every block back to the runtime's allocator once. The recursion is as deep as the tree,
// which the runtime's decoder bounds.
#include "cextra.h"

#include <concord/AttributeListRelease.h>

CONCORD_EXPORT void tree_freeConcordAttributes(ConcordAttributes* list)
{
    concord::ReleaseAttributeList(list);
}

// Children first, then the node's own blocks: the child array, the attributes, the name, the
// node.
CONCORD_EXPORT ConcordResult trpc_blocking_TREE_freeTree(ConcordServerHandle* handle,
                                                         ConcordTreeNode* tree,
                                                         ConcordNBTicket* ticket)
{
    if (tree == nullptr)
        return 0;
    for (int32_t i = 0; tree->children != nullptr && i < tree->childCount; ++i)
        (void)trpc_blocking_TREE_freeTree(handle, tree->children[i], ticket);
    concord_core_free(tree->children);
    tree_freeConcordAttributes(tree->attributes);
    concord_core_free(tree->name);
    concord_core_free(tree);
    return 0;
}
