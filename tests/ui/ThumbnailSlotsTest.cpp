// A thumbnail group's bitmap slots: requests for unloaded slots, the loader's stores, the
// placeholders of a growing window, items inserted and removed, groups merged and split (also
// over a ring that has wrapped), and stores from another thread while the window slides.
#include "FakeThumbnailView.h"
#include "GroupInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

// A loaded thumbnail of an item: as wide as its placeholder, 2 pixels high.
wxBitmap Loaded(int item)
{
    // The width carries the item's number, plus one because a bitmap needs a width above zero.
    // Placeholders have the same width, so PlaceholderItem reads both kinds alike and only the
    // height of 2 tells a loaded thumbnail apart.
    return wxBitmap(item + 1, 2, 24);
}

// Both ends are included; a last below first gives an empty list.
std::vector<int> SlotRange(int first, int last)
{
    std::vector<int> values;
    for (int value = first; value <= last; ++value)
        values.push_back(value);
    return values;
}

std::vector<int> Joined(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> values;
    for (const auto& part : parts)
        values.insert(values.end(), part.begin(), part.end());
    return values;
}

// Per physical slot: the item its bitmap was made for (-1: none).
std::vector<int> SlotBitmaps(const GroupInfo& group)
{
    // GetBufferBitmapInfo answers in physical slot order, so with a ring start other than 0 the
    // list doesn't begin with the window's first item. WindowSlots gives the item order.
    std::vector<wxBitmap> bitmaps;
    std::vector<bool> flags;
    group.GetBufferBitmapInfo(bitmaps, flags);
    std::vector<int> items;
    for (const wxBitmap& bitmap : bitmaps)
        items.push_back(PlaceholderItem(bitmap));
    return items;
}

std::vector<bool> SlotFlags(const GroupInfo& group)
{
    std::vector<wxBitmap> bitmaps;
    std::vector<bool> flags;
    group.GetBufferBitmapInfo(bitmaps, flags);
    return flags;
}

// One slot as the merge and split tests compare it: which image it holds and whether it counts as
// loaded, without its physical place in the ring.
struct Slot
{
    int bitmap; // the item its bitmap was made for
    bool loaded;
    bool operator==(const Slot& other) const
    {
        return bitmap == other.bitmap && loaded == other.loaded;
    }
};

// GoogleTest prints a differing list with this, for example "4+" for item 4 loaded and "5-" for
// item 5 unloaded.
std::ostream& operator<<(std::ostream& out, const Slot& slot)
{
    return out << slot.bitmap << (slot.loaded ? "+" : "-");
}

// The window's items in item order, from its first.
std::vector<Slot> WindowSlots(const GroupInfo& group)
{
    std::vector<Slot> slots;
    // The ring start is the physical slot of the window's first item, so turning it back into an
    // item gives the lower end. GetBufferIndex does the reverse for each item, which hides any
    // wrapping. A window without slots yields an empty list.
    const int first = group.GetItemIndex(group.GetBufferStart());
    for (int item = first; item < first + group.GetBufferSize(); ++item)
        slots.push_back({PlaceholderItem(group.GetBitmap(item)),
                         group.GetItemLoaded(group.GetBufferIndex(item))});
    return slots;
}

// Every item of the window gets its own bitmap; the odd ones are marked unloaded again.
void LoadEvenItems(GroupInfo& group)
{
    const int first = group.GetItemIndex(group.GetBufferStart());
    for (int item = first; item < first + group.GetBufferSize(); ++item) {
        // SetBitmap also marks the slot loaded, so the odd items have to be reset afterwards. The
        // alternating flags show whether a flag parted from its bitmap when slots were moved.
        group.SetBitmap(item, Loaded(item));
        if (item % 2 != 0)
            group.SetItemLoaded(group.GetBufferIndex(item), false);
    }
}

// What WindowSlots must answer after LoadEvenItems if images and flags stayed with their items. A
// last of first - 1, such as 0 and -1, stands for an empty window.
std::vector<Slot> EvenLoaded(int first, int last)
{
    std::vector<Slot> slots;
    for (int item = first; item <= last; ++item)
        slots.push_back({item, item % 2 == 0});
    return slots;
}

// A view of `count` items in one group, or in groups of the given counts.
struct Groups
{
    explicit Groups(std::initializer_list<int> counts)
        : view(std::vector<int>(Total(counts), 100), 400)
    {
        for (int count : counts)
            view.AddGroup(count);
    }
    // Static because the constructor calls it to size the view before the view exists; the groups
    // are added only after that.
    static int Total(std::initializer_list<int> counts)
    {
        int total = 0;
        for (int count : counts)
            total += count;
        return total;
    }
    GroupInfo& group(int g = 0) { return *view.m_groups[static_cast<std::size_t>(g)]; }
    // A fresh window from the group's first item: slots holding the placeholders of its first
    // `n` items, unloaded.
    void Fill(GroupInfo& group, int n)
    {
        // Item numbers count through the whole view, so a second group's placeholders start at its
        // m_iFirst: with groups of 10 and 20 items, filling 5 slots of the second takes items 10
        // to 14.
        std::vector<wxBitmap> bitmaps;
        for (int item = group.m_iFirst; item < group.m_iFirst + n; ++item)
            bitmaps.push_back(view.GetBitmap(item, false));
        group.SetBitmaps(bitmaps, std::vector<bool>(static_cast<std::size_t>(n), false));
    }

    FakeThumbnailView view;
};

// Applies draw ranges one after another. They count from the group's first item, not the view's:
// {9, 9} in a group starting at item 10 means item 19. Only the window moves; the slots keep the
// bitmaps they had.
void Slide(GroupInfo& group, std::initializer_list<wxSize> ranges)
{
    for (const wxSize& range : ranges)
        group.UpdateBuffer(range);
}

} // namespace

TEST(ThumbnailSlots, RequestsUnloadedSlotsOnScreenApartFromTheRest)
{
    // The slides take the window from items 0 ... 4 to 8 ... 12, then to 10 ... 14, where the
    // group of 15 ends. The last step of 2 items moves the ring start to slot 2.
    Groups groups{15};
    GroupInfo& group = groups.group();
    groups.Fill(group, 5);
    Slide(group, {{9, 9}, {13, 13}});
    ASSERT_EQ(group.GetItemIndex(group.GetBufferStart()), 10);
    ASSERT_EQ(group.GetBufferStart(), 2);
    // With ring start 2, slot 3 stands for item 11 and slot 1 for item 14. Item 11 lies in the
    // draw range 10 ... 11 and is asked for as shown; item 14 is only buffered.
    for (int slot = 0; slot < 5; ++slot)
        group.SetItemLoaded(slot, slot != 1 && slot != 3);
    group.SetDrawStartEnd(wxSize(10, 11));

    wxArrayInt shown;
    wxArrayInt buffered;
    shown.Add(99); // a call only appends
    group.GetRequestedBitmaps(shown, buffered);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.end()), (std::vector<int>{99, 11}));
    EXPECT_EQ(std::vector<int>(buffered.begin(), buffered.end()), (std::vector<int>{14}));
    // Slots 0, 2 and 4 still hold the images of items 0, 2 and 4 from before the slides, as
    // sliding replaces no bitmaps. Only the two requested slots were emptied.
    EXPECT_EQ(SlotBitmaps(group), (std::vector<int>{0, -1, 2, -1, 4}))
        << "requested slots drop the images they held";
    EXPECT_EQ(SlotFlags(group), (std::vector<bool>{true, false, true, false, true}));
}

TEST(ThumbnailSlots, StoresWhatTheLoaderDeliversWithinTheWindow)
{
    struct Case
    {
        const char* what;
        int item;
        wxBitmap bitmap;
        std::vector<int> bitmaps;
        std::vector<bool> flags;
    };
    // The window is items 0 ... 4. A store for item 7 is dropped, while a null bitmap leaves the
    // placeholder in place yet marks the slot loaded, so the item isn't requested again.
    const Case cases[] = {
        {"a thumbnail", 2, Loaded(2), {0, 1, 2, 3, 4}, {false, false, true, false, false}},
        {"left the window", 7, Loaded(7), {0, 1, 2, 3, 4}, {false, false, false, false, false}},
        {"the null bitmap", 3, wxNullBitmap, {0, 1, 2, 3, 4}, {false, false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Groups groups{20};
        GroupInfo& group = groups.group();
        groups.Fill(group, 5);
        group.SetBitmap(c.item, c.bitmap);
        EXPECT_EQ(SlotBitmaps(group), c.bitmaps);
        EXPECT_EQ(SlotFlags(group), c.flags);
    }

    // The cases above can't tell a thumbnail from its placeholder, since both are equally wide;
    // the height can.
    Groups groups{20};
    groups.Fill(groups.group(), 5);
    groups.group().SetBitmap(2, Loaded(2));
    EXPECT_EQ(groups.group().GetBitmap(2).GetHeight(), 2) << "the slot holds the thumbnail";
}

TEST(ThumbnailSlots, AnswersTheNullBitmapOutsideTheWindow)
{
    Groups groups{20};
    GroupInfo& group = groups.group();
    EXPECT_FALSE(group.GetBitmap(0).IsOk()) << "no window";
    groups.Fill(group, 5);
    EXPECT_TRUE(group.GetBitmap(4).IsOk());
    EXPECT_FALSE(group.GetBitmap(5).IsOk());
    EXPECT_FALSE(group.GetBitmap(-1).IsOk());
}

TEST(ThumbnailSlots, GrowingWindowGetsPlaceholdersWhereItAddedSlots)
{
    struct Case
    {
        const char* what;
        std::vector<wxSize> before; // draw ranges that set up a window of 50
        int start;
        std::vector<int> bitmaps; // after the draw range 40 ... 59 grew it to 100
    };
    // With ring start 7 the new slots stand before the old slots 7 ... 49.
    const std::vector<int> wrapped = Joined({SlotRange(43, 49), SlotRange(50, 99), SlotRange(50, 92)});
    // In the second case the window goes from items 43 ... 92 back to 0 ... 49, and 43 slots back
    // from ring start 0 is slot 7. Slots 7 ... 49 now stand for items 0 ... 42 but keep the images
    // 50 ... 92. Item 49 sits in slot 6, so the slots for items 50 ... 99 go in right behind it
    // and push the old slots 7 ... 49 to the end.
    const Case cases[] = {
        {"ring start 0", {{10, 19}}, 0, Joined({SlotRange(0, 49), SlotRange(50, 99)})},
        {"ring start 7", {{53, 62}, {10, 19}}, 7, wrapped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Groups groups{200};
        GroupInfo& group = groups.group();
        for (const wxSize& range : c.before) {
            // The draw range has to be set first, because UpdateBitmaps takes no argument and goes
            // by it. It answers true when it had to change the window.
            group.SetDrawStartEnd(range);
            EXPECT_TRUE(group.UpdateBitmaps());
        }
        ASSERT_EQ(group.GetBufferSize(), 50);
        ASSERT_EQ(group.GetBufferStart(), c.start);
        group.SetDrawStartEnd(wxSize(40, 59));
        EXPECT_TRUE(group.UpdateBitmaps());
        EXPECT_EQ(group.GetBufferSize(), 100);
        EXPECT_EQ(SlotBitmaps(group), c.bitmaps);
        group.SetDrawStartEnd(wxSize(45, 50));
        EXPECT_FALSE(group.UpdateBitmaps()) << "the window covers the draw range";
    }
}

TEST(ThumbnailSlots, InsertsAndRemovesOnlyItemsOfTheGroup)
{
    struct Case
    {
        bool insert;
        int item;
        bool slotChanged;
        int count;
        int windowFirst; // the window's first item afterwards
        int windowSize;
    };
    // The group holds items 10 ... 29; its window items 18 ... 22.
    const Case cases[] = {
        {true, 9, false, 20, 18, 5},   // before the group
        {true, 31, false, 20, 18, 5},  // beyond the group
        {true, 30, false, 21, 18, 5},  // after its last item, beyond the window
        {true, 12, false, 21, 19, 5},  // before the window: it follows its items
        {true, 20, true, 21, 18, 6},   // inside the window
        {false, 9, false, 20, 18, 5},  // before the group
        {false, 30, false, 20, 18, 5}, // beyond the group
        {false, 12, false, 19, 17, 5}, // before the window
        {false, 20, true, 19, 18, 4},  // inside the window
        {false, 25, false, 19, 18, 5}, // after the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.insert ? "insert " : "delete ") << c.item);
        Groups groups{10, 20};
        GroupInfo& group = groups.group(1);
        groups.Fill(group, 5);
        Slide(group, {{9, 9}});
        ASSERT_EQ(group.GetItemIndex(group.GetBufferStart()), 18);
        // The result says whether the slots changed, not whether the item was accepted: inserting
        // at 12 answers false although the count grows to 21.
        const bool changed =
            c.insert ? group.InsertBitmap(c.item, Loaded(c.item)) : group.DeleteBitmap(c.item);
        EXPECT_EQ(changed, c.slotChanged);
        EXPECT_EQ(group.m_iCount, c.count);
        EXPECT_EQ(group.GetItemIndex(group.GetBufferStart()), c.windowFirst);
        EXPECT_EQ(group.GetBufferSize(), c.windowSize);
        EXPECT_EQ(SlotBitmaps(group).size(), static_cast<std::size_t>(group.GetBufferSize()));
    }

    Groups groups{10, 20};
    GroupInfo& group = groups.group(1);
    // Without a window the count still follows each change, but insertion answers true and
    // deletion false.
    EXPECT_TRUE(group.InsertBitmap(10, Loaded(10))) << "no window yet";
    EXPECT_EQ(group.m_iCount, 21);
    EXPECT_FALSE(group.DeleteBitmap(10));
    EXPECT_EQ(group.m_iCount, 20);
    groups.Fill(group, 5);
    // The image of item 42 can't be mistaken for a neighbour's placeholder. It lands in the new
    // slot, which nevertheless counts as unloaded, and the old item 12 is now item 13.
    ASSERT_TRUE(group.InsertBitmap(12, Loaded(42)));
    EXPECT_EQ(PlaceholderItem(group.GetBitmap(12)), 42) << "the new item's slot";
    EXPECT_FALSE(group.GetItemLoaded(group.GetBufferIndex(12)));
    EXPECT_EQ(PlaceholderItem(group.GetBitmap(13)), 12) << "the items after it moved up";
}

TEST(ThumbnailSlots, MergeJoinsTheNextWindowWhereTheWindowsMeet)
{
    using Setup = std::function<void(Groups&, GroupInfo&)>;
    const Setup whole = [](Groups& groups, GroupInfo& group) { groups.Fill(group, 8); };
    const Setup firstFour = [](Groups& groups, GroupInfo& group) { groups.Fill(group, 4); };
    // A draw range of one item wants 5 slots, so the window of 4 grows by one and reaches the
    // group's last item, 7.
    const Setup wrappedToEnd = [](Groups& groups, GroupInfo& group) {
        groups.Fill(group, 4);
        Slide(group, {{4, 4}}); // items 3 ... 7, ring start 3
    };
    const Setup fromFirst = [](Groups& groups, GroupInfo& group) { groups.Fill(group, 5); };
    // The range {0, 1} covers two items and so doubles the window to 10 slots, the whole second
    // group.
    const Setup wrappedFromFirst = [](Groups& groups, GroupInfo& group) {
        groups.Fill(group, 5);
        Slide(group, {{5, 5}, {0, 1}}); // items 8 ... 17, ring start 5
    };
    const Setup notFromFirst = [](Groups& groups, GroupInfo& group) {
        groups.Fill(group, 5);
        Slide(group, {{5, 5}}); // items 12 ... 16
    };
    struct Case
    {
        const char* what;
        Setup setup;
        Setup setupNext;
        int nextWindowFirst; // what the next group's GetBufferBitmapInfo answers
        int first;           // the merged window's items
        int last;
    };
    // The windows are joined only if this one ends with its group's last item and the next one
    // starts with its own group's first. Otherwise the next window is dropped and this one stays
    // as it was, since a window has to cover consecutive items.
    const Case cases[] = {
        {"meeting", whole, fromFirst, 8, 0, 12},
        {"meeting, both rings wrapped", wrappedToEnd, wrappedFromFirst, 8, 3, 17},
        {"this window ends before the group", firstFour, fromFirst, 8, 0, 3},
        {"the next window starts after its group's first", whole, notFromFirst, 12, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Groups groups{8, 10};
        GroupInfo& group = groups.group(0);
        GroupInfo& next = groups.group(1);
        c.setup(groups, group);
        c.setupNext(groups, next);
        LoadEvenItems(group);
        LoadEvenItems(next);
        std::vector<wxBitmap> bitmaps;
        std::vector<bool> flags;
        EXPECT_EQ(next.GetBufferBitmapInfo(bitmaps, flags), c.nextWindowFirst);

        group.Merge(&next);
        // The counts add up, 8 + 10, whether or not the windows could be joined.
        EXPECT_EQ(group.m_iCount, 18);
        EXPECT_EQ(WindowSlots(group), EvenLoaded(c.first, c.last));
        EXPECT_EQ(SlotBitmaps(group).size(), static_cast<std::size_t>(group.GetBufferSize()));
    }
}

TEST(ThumbnailSlots, SplitHandsTheGivenUpSlotsToTheNextGroup)
{
    using Setup = std::function<void(GroupInfo&)>;
    const Setup noSlide = [](GroupInfo&) {};
    const Setup wrapped = [](GroupInfo& group) {
        // From items 0 ... 9 the window jumps to 13 ... 22 with ring start 0, goes back 9 items to
        // 4 ... 13 with ring start 1, then back 4 to 0 ... 9, which wraps the start to slot 7.
        Slide(group, {{14, 14}, {5, 5}, {0, 0}}); // items 0 ... 9, ring start 7
        ASSERT_EQ(group.GetBufferStart(), 7);
    };
    const Setup farOn = [](GroupInfo& group) { Slide(group, {{14, 14}}); }; // items 13 ... 22
    struct Case
    {
        const char* what;
        Setup setup;
        int keep;                // items the group keeps
        int first, last;         // its window afterwards
        int nextFirst, nextLast; // the next group's window
    };
    // Keeping 6 items splits the window 0 ... 9 after item 5. In the third case the window lies
    // wholly beyond the kept items, so the next group takes it over as it is, from item 13 and not
    // from its own first item, 6.
    const Case cases[] = {
        {"ring start 0", noSlide, 6, 0, 5, 6, 9},
        {"wrapped ring", wrapped, 6, 0, 5, 6, 9},
        {"the whole window given up", farOn, 6, 0, -1, 13, 22},
        {"no item of the window given up", noSlide, 20, 0, 9, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Groups groups{30};
        GroupInfo& group = groups.group();
        groups.Fill(group, 10);
        c.setup(group);
        LoadEvenItems(group);
        // The count has to be lowered before SplitBitmaps, which isn't told where to cut: slots of
        // items beyond the new count go to the next group.
        group.m_iCount = c.keep;
        GroupInfo next(&groups.view, 30 - c.keep, c.keep, /*open=*/true);
        group.SplitBitmaps(&next);
        EXPECT_EQ(WindowSlots(group), EvenLoaded(c.first, c.last));
        EXPECT_EQ(WindowSlots(next), EvenLoaded(c.nextFirst, c.nextLast));
        EXPECT_EQ(SlotBitmaps(group).size(), static_cast<std::size_t>(group.GetBufferSize()));
    }
}

TEST(ThumbnailSlots, LoaderStoresWhileTheWindowSlides)
{
    Groups groups{400};
    GroupInfo& group = groups.group();
    std::atomic<bool> sliding{true};
    // Null bitmaps only: the toolkit's bitmaps count references without atomics.
    std::thread loader([&] {
        // Runs over all 400 items, so most stores miss the window and the others race with its
        // sliding and with the requests.
        while (sliding)
            for (int item = 0; item < 400; ++item)
                group.SetBitmap(item, wxNullBitmap);
    });
    // The tops run from 0 to 390, so the last draw range, 390 ... 399, brings the window to the
    // group's end.
    for (int top = 0; top + 10 <= 400; top += 3) {
        group.SetDrawStartEnd(wxSize(top, top + 9));
        group.UpdateBitmaps();
        wxArrayInt shown;
        wxArrayInt buffered;
        group.GetRequestedBitmaps(shown, buffered);
        group.GetBitmap(top); // the copy the painter makes
    }
    // The loader must have ended before the checks below read the slots, and a thread that is
    // still joinable when destroyed would terminate the program.
    sliding = false;
    loader.join();

    EXPECT_EQ(SlotBitmaps(group).size(), static_cast<std::size_t>(group.GetBufferSize()))
        << "one bitmap per slot";
    // Which slots the race left loaded is a matter of chance, so each is stored once more from
    // this thread. A request that still turns up then means a slot and its flag no longer match.
    const int first = group.GetItemIndex(group.GetBufferStart());
    for (int item = first; item < first + group.GetBufferSize(); ++item)
        group.SetBitmap(item, wxNullBitmap);
    wxArrayInt shown;
    wxArrayInt buffered;
    group.GetRequestedBitmaps(shown, buffered);
    EXPECT_TRUE(shown.empty() && buffered.empty()) << "every slot loaded";
}
