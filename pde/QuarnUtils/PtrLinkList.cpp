/*
 * Chains caller-allocated elements through their own next and previous pointers and deletes them
 * together with the list. Elements enter through add, which keeps both ends and the count in step,
 * and iterators follow the same pointers.
 */
#include "PtrLinkList.h"

#include <limits>

LinkElementDualIterator::LinkElementDualIterator(const PtrLinkList& list) : m_current(list.First())
{
}

LinkElementDualIterator& LinkElementDualIterator::operator++()
{
    if (m_current)
        m_current = m_current->next;
    return *this;
}

LinkElementDualIterator LinkElementDualIterator::operator++(int)
{
    LinkElementDualIterator before = *this;
    ++*this;
    return before;
}

// Stepping off either end gives a null position, from which no step leads back.
LinkElementDualIterator& LinkElementDualIterator::operator--()
{
    if (m_current)
        m_current = m_current->previous;
    return *this;
}

LinkElementDualIterator LinkElementDualIterator::operator--(int)
{
    LinkElementDualIterator before = *this;
    --*this;
    return before;
}

PtrLinkList::PtrLinkList(LinkElement_Dual* first)
{
    if (first != nullptr)
        m_valid = add(first);
    m_iterator = LinkElementDualIterator(*this);
}

PtrLinkList::~PtrLinkList()
{
    LinkElement_Dual* element = m_first;
    while (element != nullptr) {
        // The successor is read first because the delete destroys the pointer to it.
        LinkElement_Dual* next = element->next;
        delete element;
        element = next;
    }
}

bool PtrLinkList::add(LinkElement_Dual* element)
{
    // One more element would wrap the 16-bit count to 0, and index would then refuse every
    // position.
    if (element == nullptr || m_count == std::numeric_limits<uint16_t>::max())
        return false;
    // Both links are overwritten, so the element must not be in a list already.
    element->next = nullptr;
    element->previous = m_last;
    if (m_last != nullptr)
        m_last->next = element;
    else
        m_first = element;
    m_last = element;
    ++m_count;
    return true;
}

LinkElement_Dual* PtrLinkList::index(uint16_t position) const
{
    if (position >= m_count)
        return nullptr;
    LinkElement_Dual* element = m_first;
    for (uint16_t i = 0; i < position; ++i)
        element = element->next;
    return element;
}
