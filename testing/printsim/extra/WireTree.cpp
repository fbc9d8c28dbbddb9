/*
 * Fills in the nodes of a small fixed tree whose pointers lead to members of the same object and
 * to string literals.
 */
#include "printsim/extra/WireTree.h"

#include <string>

namespace printsim::extra {

namespace {

char* Text(const char* text)
{
    return const_cast<char*>(text);
}

} // namespace

WireTree::WireTree(bool withAttributes)
    : m_rootAttributes{{"model", std::string("Deck 9000"), {}},
                       {"location",
                        std::nullopt,
                        {{"building", std::string("B"), {}}, {"floor", std::string("2"), {}}}}},
      m_trayAttributes{{"media", std::string("A4"), {}}}, m_wireRoot(m_rootAttributes),
      m_wireTray(m_trayAttributes)
{
    m_tray.name = Text("tray1");
    m_children = {&m_tray, nullptr, &m_empty};
    m_root.name = Text("device");
    m_root.children = m_children.data();
    // The null entry counts too, so childCount is 3.
    m_root.childCount = static_cast<int32_t>(m_children.size());
    // Both lists are built either way; the flag only decides whether the nodes point to them.
    if (withAttributes) {
        m_root.attributes = m_wireRoot.Get();
        m_tray.attributes = m_wireTray.Get();
    }
}

} // namespace printsim::extra
