#pragma once

#include <cstdint>

// One node of a PointerList; the list owns its nodes, never the pointers they carry.
struct PNode
{
    void* data = nullptr;
    PNode* previous = nullptr;
    PNode* next = nullptr;
};

// An iterator holds a node; a null iterator is valid and dereferences to null. Node is PNode or
// const PNode.
template <typename Node>
class BasicPointerListItr
{
public:
    BasicPointerListItr() = default;
    explicit BasicPointerListItr(Node* node) : m_node(node) {}
    template <typename Other>
    BasicPointerListItr(const BasicPointerListItr<Other>& other) : m_node(other.NodePointer())
    {
    }

    void* operator*() const { return m_node ? m_node->data : nullptr; }
    BasicPointerListItr& operator++()
    {
        if (m_node)
            m_node = m_node->next;
        return *this;
    }
    BasicPointerListItr operator++(int)
    {
        BasicPointerListItr before = *this;
        ++*this;
        return before;
    }
    BasicPointerListItr& operator--()
    {
        if (m_node)
            m_node = m_node->previous;
        return *this;
    }
    BasicPointerListItr operator--(int)
    {
        BasicPointerListItr before = *this;
        --*this;
        return before;
    }
    bool operator==(const BasicPointerListItr& other) const { return m_node == other.m_node; }
    bool operator!=(const BasicPointerListItr& other) const { return m_node != other.m_node; }

    Node* NodePointer() const { return m_node; }

private:
    Node* m_node = nullptr;
};

using PointerListItr = BasicPointerListItr<PNode>;
using ConstPointerListItr = BasicPointerListItr<const PNode>;

// A doubly linked list of untyped pointers between a head and a tail sentinel. The list never
// owns what the pointers point to; copies copy the pointers. Not thread-safe.
class PointerList
{
public:
    PointerList();
    PointerList(const PointerList& other);
    PointerList& operator=(const PointerList& other);
    ~PointerList();

    uint64_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }

    PointerListItr Begin() { return PointerListItr(m_head.next); }
    PointerListItr End() { return PointerListItr(&m_tail); }
    ConstPointerListItr Begin() const { return ConstPointerListItr(m_head.next); }
    ConstPointerListItr End() const { return ConstPointerListItr(&m_tail); }

    void* Front() const { return Empty() ? nullptr : m_head.next->data; }
    void* Back() const { return Empty() ? nullptr : m_tail.previous->data; }

    void PushFront(void* data) { InsertBefore(Begin(), data); }
    void PushBack(void* data) { InsertBefore(End(), data); }
    // A new node before the iterator's node (the end when the iterator is null).
    PointerListItr InsertBefore(PointerListItr position, void* data);

    // Unlinks and deletes the node; returns the following one. A null iterator or a sentinel
    // erases nothing and returns Begin().
    PointerListItr Erase(PointerListItr position);
    // Erases from first up to, not including, last; returns last.
    PointerListItr Erase(PointerListItr first, PointerListItr last);
    void PopFront();
    void PopBack();
    void MakeEmpty();

private:
    uint64_t m_size = 0;
    PNode m_head;
    PNode m_tail;
};
