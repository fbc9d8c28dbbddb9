// The releases cextra runs on the client: an attribute tree from TREE_getTree and an attribute
// list, every block back to the runtime's allocator once. The recursion is as deep as the tree,
// which the runtime's decoder bounds.
#include "cextra.h"

CONCORD_EXPORT void tree_freeConcordAttributes(ConcordAttributes* list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->count; ++i) {
        if (list->names != nullptr)
            concord_core_free(list->names[i]);
        if (list->values != nullptr)
            concord_core_free(list->values[i]);
        if (list->subAttributes != nullptr)
            tree_freeConcordAttributes(list->subAttributes[i]);
    }
    concord_core_free(list->names);
    concord_core_free(list->values);
    concord_core_free(list->flags);
    concord_core_free(list->subAttributes);
    concord_core_free(list);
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
