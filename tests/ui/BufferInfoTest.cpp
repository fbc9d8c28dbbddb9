// The bitmap slot window of a thumbnail group: where it lies for a visible range, how it slides
// over its ring of slots (clearing only the reused slots' flags), grows, and follows inserted and
// removed items; calls outside the window change nothing.
#include "BufferInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gathers the three numbers that place the window, so one EXPECT_EQ checks them together and a
// failure prints them all.
struct Window
{
    int first;
    int size;
    // The physical slot that holds item first. The others follow and wrap round, so an item lies
    // in slot (start + item - first) % size.
    int start;
};

Window WindowOf(const BufferInfo& buffer)
{
    const BufferPara& para = buffer.GetPara();
    return {para.m_iFirst, para.m_iSize, para.m_iStart};
}

bool operator==(const Window& a, const Window& b)
{
    return a.first == b.first && a.size == b.size && a.start == b.start;
}

// googletest finds this by argument-dependent lookup, which is why it sits in the same namespace
// as Window. Without it a failure would show only the raw bytes.
std::ostream& operator<<(std::ostream& out, const Window& w)
{
    return out << "first " << w.first << ", size " << w.size << ", start " << w.start;
}

// Sets each flag before the call under test, so that a flag found clear afterwards was cleared or
// newly added by that call. It covers the slots of the current window only and does nothing while
// there is none.
void LoadAll(BufferInfo& buffer)
{
    for (int slot = 0; slot < buffer.GetPara().m_iSize; ++slot)
        buffer.SetLoaded(slot, true);
}

// The slots whose loaded flag is clear, in physical order.
std::vector<int> Unloaded(const BufferInfo& buffer)
{
    std::vector<int> slots;
    for (int slot = 0; slot < buffer.GetPara().m_iSize; ++slot) {
        if (!buffer.IsLoaded(slot))
            slots.push_back(slot);
    }
    return slots;
}

// Both ends are included, as in the item ranges passed in a wxSize, where x is the first item and
// y the last.
std::vector<int> Range(int first, int last)
{
    std::vector<int> values;
    for (int value = first; value <= last; ++value)
        values.push_back(value);
    return values;
}

// A window with first 0, size 10 and ring start 3: items 7 ... 16 slid back by 7.
BufferInfo RingStartingAtSlot3()
{
    BufferInfo buffer(100);
    // Ten items starting at slot 0. The visible range in the next call is two items long, and 5 x
    // 2 is again 10, so the window slides without growing. Moving back by 7 takes the start from 0
    // to (0 - 7 + 10) % 10 = 3.
    buffer.InitBuffer(wxSize(7, 16));
    buffer.UpdateBuffer(wxSize(0, 1));
    return buffer;
}

} // namespace

TEST(BufferInfo, SlidesOverAGroupOf100Items)
{
    BufferInfo buffer(100);
    struct Step
    {
        wxSize visible;
        bool changed;
        Window window;
        std::vector<int> cleared; // slots whose loaded flag the step cleared
    };
    // The steps build on each other, each starting from the window the last one left. For visible
    // 45 to 54 the window starts one screenful earlier, at 35, and its start moves on to slot 35.
    // Items 35 to 49 stay where they are, while items 50 to 84 reuse slots 0 to 34, whose flags
    // are cleared. The last step goes back by 25, so slots 10 to 34 are reused.
    const Step steps[] = {
        {{10, 19}, true, {0, 50, 0}, Range(0, 49)}, // a fresh window, all unloaded
        {{30, 39}, false, {0, 50, 0}, {}},          // inside: nothing moves
        {{45, 54}, true, {35, 50, 35}, Range(0, 34)},
        {{20, 29}, true, {10, 50, 10}, Range(10, 34)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "visible " << s.visible.x << " to " << s.visible.y);
        // Before the first step there is no window, so this sets nothing and all 50 new slots show
        // up as unloaded.
        LoadAll(buffer);
        EXPECT_EQ(buffer.UpdateBuffer(s.visible), s.changed);
        EXPECT_EQ(WindowOf(buffer), s.window);
        EXPECT_EQ(Unloaded(buffer), s.cleared);
    }
    EXPECT_EQ(buffer.GetBufferIndex(35), 35) << "items 35 to 49 keep their slots";
    EXPECT_EQ(buffer.GetBufferIndex(10), 10);
    // Slot 9 lies just before the ring start at slot 10, so it holds the last item of the window:
    // 10 + 49 = 59.
    EXPECT_EQ(buffer.GetItemIndex(9), 59);
}

TEST(BufferInfo, WantedWindowEndsAtTheGroupsLastItem)
{
    struct Case
    {
        int items;
        Window before; // InitBuffer over first ... first + size - 1
        wxSize visible;
        wxSize wanted;
    };
    // The wanted size is five screenfuls, but not less than the present window and not more than
    // the group. In the first row 5 x 5 would be 25, yet the 50 slots already there are kept.
    const Case cases[] = {
        {100, {0, 50, 0}, {95, 99}, {50, 99}}, // wanted 90 ... 139, moved back
        {100, {0, 50, 0}, {40, 69}, {0, 99}},  // size 100 (5 x 30 clamped), 10 ... 109 moved back
        {8, {0, 0, 0}, {0, 3}, {0, 7}},        // 5 x 4 clamped to the 8 items
        {100, {0, 0, 0}, {10, 19}, {0, 49}},   // one screenful before, at least 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, visible " << c.visible.x);
        BufferInfo buffer(c.items);
        // A size of 0 gives the range 0 to -1, which leaves the buffer without a window.
        buffer.InitBuffer(wxSize(c.before.first, c.before.first + c.before.size - 1));
        EXPECT_EQ(buffer.UpdateBufferRange(c.visible), c.wanted);
    }
}

TEST(BufferInfo, GrowsByAppendingUnloadedSlots)
{
    BufferInfo buffer(100);
    buffer.InitBuffer(wxSize(0, 49));
    LoadAll(buffer);
    // Thirty visible items ask for more than the 50 slots, so the window grows to the whole group.
    // Its first item stays 0, so the new slots can go at the end without moving a loaded one.
    EXPECT_TRUE(buffer.UpdateBuffer(wxSize(40, 69)));
    EXPECT_EQ(WindowOf(buffer), (Window{0, 100, 0}));
    EXPECT_EQ(Unloaded(buffer), Range(50, 99)) << "the first 50 keep their flags";
}

TEST(BufferInfo, FollowsInsertedAndRemovedItems)
{
    struct Case
    {
        const char* what;
        // Lambdas without captures convert to a plain function pointer, so each row can carry its
        // own call.
        int (*change)(BufferInfo&);
        int slot;
        Window after;
    };
    // In this ring item 5 lies in slot 3 + 5 = 8, after the start, so inserting there leaves the
    // start at 3. Item 8 wraps to slot (3 + 8) % 10 = 1, before the start, so the new slot pushes
    // the start to 4. Deleting item 9 in slot 2 pulls it back to 2 in the same way.
    const Case cases[] = {
        {"insert item 5", [](BufferInfo& b) { return b.InsertBitmap(5); }, 8, {0, 11, 3}},
        {"insert item 8", [](BufferInfo& b) { return b.InsertBitmap(8); }, 1, {0, 11, 4}},
        {"delete item 9", [](BufferInfo& b) { return b.DeleteBitmap(9); }, 2, {0, 9, 2}},
        {"insert beyond the window",
         [](BufferInfo& b) { return b.InsertBitmap(10); },
         -1,
         {0, 10, 3}},
        {"delete before the window",
         [](BufferInfo& b) { return b.DeleteBitmap(-1); },
         -1,
         {0, 10, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BufferInfo buffer = RingStartingAtSlot3();
        ASSERT_EQ(WindowOf(buffer), (Window{0, 10, 3}));
        LoadAll(buffer);
        EXPECT_EQ(c.change(buffer), c.slot);
        EXPECT_EQ(WindowOf(buffer), c.after);
        // There must be one flag per slot, or later slot numbers would no longer match their
        // flags.
        EXPECT_EQ(buffer.GetPara().m_vLoaded.size(), static_cast<std::size_t>(c.after.size));
        // Only the two inserts inside the window grow it past 10 slots. The delete adds no slot,
        // so it has no unloaded one to look for.
        if (c.slot >= 0 && c.after.size > 10) {
            EXPECT_EQ(Unloaded(buffer), std::vector<int>{c.slot}) << "the new slot only";
        }
    }
}

TEST(BufferInfo, ExpandsAfterTheLastItemInRingOrder)
{
    BufferInfo buffer = RingStartingAtSlot3();
    LoadAll(buffer);
    // The last item, 9, lies in slot 2, so the five new slots go in at 3 to 7, between it and the
    // first item. That moves the ring start from 3 to 8; appended at the physical end they would
    // fall in the middle of the item order.
    buffer.ExpandBuffer(5);
    EXPECT_EQ(WindowOf(buffer), (Window{0, 15, 8}));
    EXPECT_EQ(Unloaded(buffer), Range(3, 7));
    EXPECT_EQ(buffer.GetItemIndex(3), 10) << "the new slots stand for the items after the last";
    EXPECT_EQ(buffer.GetBufferIndex(0), 8);
}

TEST(BufferInfo, DeletingTheOnlySlotLeavesNoWindow)
{
    BufferInfo buffer(10);
    buffer.InitBuffer(wxSize(4, 4));
    EXPECT_EQ(buffer.DeleteBitmap(4), 0);
    // The first item falls back from 4 to 0 as well, so an emptied window equals one that was
    // never set up.
    EXPECT_EQ(WindowOf(buffer), (Window{0, 0, 0}));
    EXPECT_TRUE(buffer.GetPara().m_vLoaded.empty());
}

TEST(BufferInfo, CallsOutsideTheWindowChangeNothing)
{
    BufferInfo empty(10);
    EXPECT_EQ(empty.GetItemIndex(0), -1) << "no window: no division by its size";
    EXPECT_EQ(empty.GetBufferIndex(0), -1);
    EXPECT_EQ(empty.InsertBitmap(0), -1);
    EXPECT_EQ(empty.DeleteBitmap(0), -1);
    // A slot outside the window is ignored, so the flag still reads as clear afterwards.
    empty.SetLoaded(0, true);
    EXPECT_FALSE(empty.IsLoaded(0));
    EXPECT_FALSE(empty.UpdateBuffer(wxSize(5, 4))) << "an empty visible range";
    EXPECT_EQ(WindowOf(empty), (Window{0, 0, 0}));

    BufferInfo buffer(100);
    // Items 20 to 29 lie in slots 0 to 9. The values tried below are the nearest ones outside on
    // either side.
    buffer.InitBuffer(wxSize(20, 29));
    for (int slot : {-1, 10})
        EXPECT_EQ(buffer.GetItemIndex(slot), -1) << slot;
    for (int item : {19, 30})
        EXPECT_EQ(buffer.GetBufferIndex(item), -1) << item;
    // Counting 2 - 5 + 1 would give a size of -2. The range counts as empty instead, and the
    // window set up before is dropped.
    buffer.InitBuffer(wxSize(5, 2)); // last before first - 1
    EXPECT_EQ(WindowOf(buffer), (Window{0, 0, 0}));
}
