/*
 * Checks two linked lists and an error value. PointerList stores bare pointers and leaves the
 * objects to their owner, which is why its tests can use local variables, whereas PtrLinkList
 * takes over elements made with new and deletes them. The iterator tests fix what happens at the
 * ends of a list and with iterators that point nowhere. CError is checked for comparison by code
 * and for its description.
 */
#include "CError.h"
#include "PointerList.h"
#include "PtrLinkList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<void*> Contents(const PointerList& list)
{
    std::vector<void*> items;
    for (ConstPointerListItr at = list.Begin(); at != list.End(); ++at)
        items.push_back(*at);
    return items;
}

// Records its own destruction, so the test sees the order the list deletes in.
class TracedElement : public LinkElement_Dual
{
public:
    TracedElement(std::vector<int>& trace, int id) : m_trace(trace), m_id(id) {}
    // The trace is held by reference, so it has to outlive each element, including those that a
    // list deletes at the end of its scope.
    ~TracedElement() override { m_trace.push_back(m_id); }
    int Id() const { return m_id; }

private:
    std::vector<int>& m_trace;
    int m_id;
};

} // namespace

TEST(PointerList, ErasingTheMiddleReturnsTheFollowingNode)
{
    int a = 1, b = 2, c = 3;
    PointerList list;
    list.PushBack(&a);
    list.PushBack(&b);
    list.PushBack(&c);
    PointerListItr middle = list.Begin();
    ++middle;
    // The returned iterator is the way to go on, since the erased node is gone.
    PointerListItr next = list.Erase(middle);
    EXPECT_EQ(*next, &c);
    EXPECT_EQ(list.Size(), 2u);
    EXPECT_EQ(Contents(list), (std::vector<void*>{&a, &c}));
}

TEST(PointerList, NullIteratorsAndEmptyListsAreHarmless)
{
    PointerList list;
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Front(), nullptr);
    EXPECT_EQ(list.Back(), nullptr);
    EXPECT_EQ(list.Begin(), list.End());
    list.PopFront();
    list.PopBack();
    // An iterator that belongs to no list gives a null pointer when read.
    EXPECT_EQ(*PointerListItr(), nullptr);

    int a = 1;
    list.PushBack(&a);
    // Neither a null iterator nor the end names a node, so nothing is erased and the beginning
    // comes back. The size of 1 afterwards confirms it.
    EXPECT_EQ(list.Erase(PointerListItr()), list.Begin());
    EXPECT_EQ(list.Erase(list.End()), list.Begin());
    EXPECT_EQ(list.Size(), 1u);
}

TEST(PointerList, InsertsAtBothEndsAndBeforeAPosition)
{
    int a = 1, b = 2, c = 3, d = 4;
    PointerList list;
    list.PushBack(&b);
    list.PushFront(&a);
    list.PushBack(&d);
    PointerListItr last = list.End();
    // Stepping back from the end reaches the last node, here the one for d, so c lands between b
    // and d.
    --last;
    PointerListItr inserted = list.InsertBefore(last, &c);
    EXPECT_EQ(*inserted, &c);
    EXPECT_EQ(Contents(list), (std::vector<void*>{&a, &b, &c, &d}));
    EXPECT_EQ(list.Front(), &a);
    EXPECT_EQ(list.Back(), &d);

    PointerListItr second = list.Begin();
    second++;
    PointerListItr fourth = second;
    ++fourth;
    ++fourth;
    // The range is half open: b and c go, while d stays. The iterator to d remains valid and is
    // what the call returns.
    EXPECT_EQ(list.Erase(second, fourth), fourth);
    EXPECT_EQ(Contents(list), (std::vector<void*>{&a, &d}));
    list.MakeEmpty();
    EXPECT_TRUE(list.Empty());
}

TEST(PointerList, CopiesHoldTheSamePointersInOrder)
{
    int a = 1, b = 2;
    PointerList list;
    list.PushBack(&a);
    list.PushBack(&b);
    PointerList copy(list);
    // The copy has nodes of its own, so taking a from the source leaves both pointers in the copy.
    list.PopFront();
    EXPECT_EQ(Contents(copy), (std::vector<void*>{&a, &b}));

    PointerList assigned;
    assigned.PushBack(&b);
    assigned = copy;
    const PointerList& same = assigned;
    // Assigning a list to itself must not empty it before its pointers are copied.
    assigned = same;
    EXPECT_EQ(Contents(assigned), (std::vector<void*>{&a, &b}));
}

TEST(PtrLinkList, OwnsItsElementsAndDeletesThemInOrder)
{
    std::vector<int> trace;
    {
        // The inner scope ends the list's life before the trace is checked. The first element
        // belongs to the list from construction, the second from add.
        PtrLinkList list(new TracedElement(trace, 1));
        EXPECT_TRUE(list.IsValid());
        EXPECT_TRUE(list.add(new TracedElement(trace, 2)));
        // A null element is refused and not counted.
        EXPECT_FALSE(list.add(nullptr));
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(static_cast<TracedElement*>(list.index(1))->Id(), 2);
        EXPECT_EQ(list.index(2), nullptr);

        LinkElementDualIterator at(list);
        ++at;
        EXPECT_EQ(static_cast<TracedElement*>(at.Current())->Id(), 2);
        at--;
        EXPECT_EQ(static_cast<TracedElement*>(at.Current())->Id(), 1);
        --at;
        EXPECT_EQ(at.Current(), nullptr);
        // Once the iterator has stepped off the front it has no node to go on from, so moving
        // forward does not bring it back to the first element.
        ++at;
        EXPECT_EQ(at.Current(), nullptr);
    }
    // The list's destructor deletes from the front, so 1 is recorded before 2.
    EXPECT_EQ(trace, (std::vector<int>{1, 2}));
}

TEST(CError, ComparesByCodeAndHidesAnEmptyDescription)
{
    const CError none;
    EXPECT_EQ(none.Code(), 0);
    EXPECT_EQ(none.Description(), nullptr);
    EXPECT_FALSE(none.IsFatal());

    CError error(18, "disk", true);
    const CError copy = error;
    EXPECT_TRUE(copy == 18);
    EXPECT_TRUE(copy != 19);
    EXPECT_STREQ(copy.Description(), "disk");
    EXPECT_TRUE(copy.IsFatal());
    // An empty description reads as null, just like one that was never given, so callers need to
    // test for null only.
    error.Description("");
    EXPECT_EQ(error.Description(), nullptr);
}
