#pragma once
// The tree "device" in the C form the marshaller takes, over storage this object owns: the root
// "device" with children "tray1", a null entry and a node with no name, attributes or children;
// "tray1" has no child array. With attributes, the root and "tray1" carry lists (the root's
// with a nested list).

#include "printsim/WireAttributes.h"

#include "cextra_stubs.h"

#include <array>
#include <vector>

namespace printsim::extra {

class WireTree
{
public:
    explicit WireTree(bool withAttributes);
    WireTree(const WireTree&) = delete;
    WireTree& operator=(const WireTree&) = delete;

    ConcordTreeNode* Root() { return &m_root; }

private:
    const std::vector<Attribute> m_rootAttributes;
    const std::vector<Attribute> m_trayAttributes;
    WireAttributes m_wireRoot;
    WireAttributes m_wireTray;
    ConcordTreeNode m_tray{};
    ConcordTreeNode m_empty{};
    std::array<ConcordTreeNode*, 3> m_children{};
    ConcordTreeNode m_root{};
};

} // namespace printsim::extra
