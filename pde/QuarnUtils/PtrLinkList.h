#pragma once

#include <cstdint>

// An element of a PtrLinkList: derive from it; the list deletes its elements through the
// virtual destructor.
class LinkElement_Dual
{
public:
    virtual ~LinkElement_Dual() = default;

    LinkElement_Dual* next = nullptr;
    LinkElement_Dual* previous = nullptr;
};

class PtrLinkList;

// A position in a PtrLinkList; a null position stays null.
class LinkElementDualIterator
{
public:
    LinkElementDualIterator() = default;
    explicit LinkElementDualIterator(const PtrLinkList& list);

    LinkElement_Dual* Current() const { return m_current; }
    LinkElementDualIterator& operator++();
    LinkElementDualIterator operator++(int);
    LinkElementDualIterator& operator--();
    LinkElementDualIterator operator--(int);
    bool operator==(const LinkElementDualIterator& other) const { return m_current == other.m_current; }
    bool operator!=(const LinkElementDualIterator& other) const { return m_current != other.m_current; }

private:
    LinkElement_Dual* m_current = nullptr;
};

// An intrusive list that owns its elements and deletes them, in list order, when it ends.
// Not copyable; not thread-safe.
class PtrLinkList
{
public:
    explicit PtrLinkList(LinkElement_Dual* first = nullptr);  // takes ownership of first
    PtrLinkList(const PtrLinkList&) = delete;
    PtrLinkList& operator=(const PtrLinkList&) = delete;
    virtual ~PtrLinkList();

    virtual void dumpEntireList(const char* text) { (void)text; }

    // Appends and takes ownership; false for null, and false with ownership left to the caller
    // when the list already holds 65535 elements.
    bool add(LinkElement_Dual* element);
    // The element at a 0-based position, null at or beyond the count.
    LinkElement_Dual* index(uint16_t position) const;

    uint16_t Count() const { return m_count; }
    bool IsValid() const { return m_valid; }
    LinkElement_Dual* First() const { return m_first; }
    LinkElement_Dual* Last() const { return m_last; }

private:
    LinkElement_Dual* m_first = nullptr;
    LinkElement_Dual* m_last = nullptr;
    uint16_t m_count = 0;
    bool m_valid = true;
    LinkElementDualIterator m_iterator;
};
