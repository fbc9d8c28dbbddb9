/*
 * Keeps a doubly linked list between two sentinel nodes embedded in the list object, so that
 * linking and unlinking need no special case at either end. Insertions go through InsertBefore and
 * removals through the single-node Erase, which keep the links and m_size in step.
 */
#include "PointerList.h"

PointerList::PointerList()
{
    m_head.next = &m_tail;
    m_tail.previous = &m_head;
}

// Delegation links this object's own sentinels first, because PushBack needs them.
PointerList::PointerList(const PointerList& other) : PointerList()
{
    for (ConstPointerListItr at = other.Begin(); at != other.End(); ++at)
        PushBack(*at);
}

PointerList& PointerList::operator=(const PointerList& other)
{
    if (this == &other)
        return *this;
    MakeEmpty();
    for (ConstPointerListItr at = other.Begin(); at != other.End(); ++at)
        PushBack(*at);
    return *this;
}

PointerList::~PointerList()
{
    MakeEmpty();
}

PointerListItr PointerList::InsertBefore(PointerListItr position, void* data)
{
    PNode* next = position.NodePointer();
    // Nothing may stand before the head sentinel, so that position also means the end.
    if (next == nullptr || next == &m_head)
        next = &m_tail;
    PNode* node = new PNode{data, next->previous, next};
    next->previous->next = node;
    next->previous = node;
    ++m_size;
    return PointerListItr(node);
}

PointerListItr PointerList::Erase(PointerListItr position)
{
    PNode* node = position.NodePointer();
    if (node == nullptr || node == &m_head || node == &m_tail)
        return Begin();
    PNode* next = node->next;
    node->previous->next = next;
    next->previous = node->previous;
    delete node;
    --m_size;
    return PointerListItr(next);
}

PointerListItr PointerList::Erase(PointerListItr first, PointerListItr last)
{
    // If last does not lie ahead of first, the tail stops the loop and everything from first on is
    // erased.
    while (first != last && first.NodePointer() != nullptr && first.NodePointer() != &m_tail)
        first = Erase(first);
    return last;
}

void PointerList::PopFront()
{
    if (!Empty())
        Erase(Begin());
}

void PointerList::PopBack()
{
    if (!Empty())
        Erase(PointerListItr(m_tail.previous));
}

void PointerList::MakeEmpty()
{
    while (!Empty())
        PopFront();
}
