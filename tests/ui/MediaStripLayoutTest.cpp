// The layout of the mixed-media strip: positions, hit rectangles, the first visible entry and
// the free space around the strip; and the layout of a job's mixed media.
#include "MediaStripLayout.h"

#include "JPJobMediaView.h"
#include "JPJobPageInfo.h"
#include "MixedMediaStrip.h"

#include <gtest/gtest.h>

namespace {

// Entries 45, 53 and 94 pixels wide: positions 10, 75, 148, 262.
MediaStripLayout ThreeEntries()
{
    MediaStripLayout layout;
    layout.Clear();
    layout.Append({45, 58});
    layout.Append({53, 60});
    layout.Append({94, 41});
    return layout;
}

} // namespace

TEST(MediaStripLayout, PlacesEntriesFromTenWithTwentyPixelGaps)
{
    MediaStripLayout layout;
    EXPECT_EQ(layout.GetStripSize(), wxSize(-1, -1)) << "not laid out yet";
    layout.Clear();
    EXPECT_EQ(layout.GetStripSize(), wxSize(0, 0));
    EXPECT_EQ(layout.GetEntryCount(), 0);
    EXPECT_EQ(layout.GetPosition(0), 10);

    layout = ThreeEntries();
    EXPECT_EQ(layout.GetEntryCount(), 3);
    for (int i : {0, 1, 2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.GetPosition(i), (std::vector<int>{10, 75, 148, 262})[i]);
    }
    EXPECT_EQ(layout.GetStripSize(), wxSize(252, 60)) << "last position - 10, the tallest";
}

TEST(MediaStripLayout, GivesTheRectangleOfAnEntryOnlyWhereOneIs)
{
    const MediaStripLayout layout = ThreeEntries();
    wxRect rect;
    ASSERT_TRUE(layout.GetBitmapRect(1, {100, 7}, rect));
    EXPECT_EQ(rect, wxRect(175, 7, 53, 60));
    ASSERT_TRUE(layout.GetBitmapRect(2, {0, 0}, rect));
    EXPECT_EQ(rect, wxRect(148, 0, 94, 41));
    for (int index : {3, 4, -1}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(layout.GetBitmapRect(index, {0, 0}, rect));
    }
    MediaStripLayout empty;
    EXPECT_FALSE(empty.GetBitmapRect(0, {0, 0}, rect));
}

TEST(MediaStripLayout, FindsTheFirstEntryVisibleAtAScrollPosition)
{
    const MediaStripLayout layout = ThreeEntries();
    struct Case
    {
        int scrollX;
        int index;
    };
    // An entry counts from the end of the gap before it: 55, 128 and 242.
    for (const Case& c : {Case{0, 0}, Case{54, 0}, Case{55, 1}, Case{127, 1}, Case{128, 2},
                          Case{241, 2}, Case{242, 3}, Case{5000, 3}, Case{-10, 0}}) {
        SCOPED_TRACE(c.scrollX);
        EXPECT_EQ(layout.GetIndexFromScrollPos(c.scrollX), c.index);
    }
    MediaStripLayout one;
    one.Clear();
    EXPECT_EQ(one.GetIndexFromScrollPos(100), 0) << "fewer than two positions";
}

TEST(MediaStripLayout, CentresANarrowStripAndLeavesTheFreeHeightBelowIt)
{
    const MediaStripLayout layout = ThreeEntries(); // 252 x 60
    struct Case
    {
        wxSize client;
        int scrollBarPx;
        wxPoint extra;
    };
    const Case cases[] = {
        {{700, 120}, 0, {224, 58}},
        {{700, 120}, 15, {224, 43}},
        {{253, 120}, 0, {0, 58}},  // one pixel wider: (253 - 252) / 2
        {{252, 120}, 0, {0, 58}},  // as wide: no margin
        {{200, 62}, 0, {0, 2}},    // no room: at least 2
        {{200, 70}, 15, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.x << "x" << c.client.y << " bar "
                                        << c.scrollBarPx);
        EXPECT_EQ(layout.GetExtraSpace(c.client, c.scrollBarPx), c.extra);
    }
}

TEST(JobMediaViewLayout, LaysOutTheMixedMediaOfAJob)
{
    MixedMediaStrip strip;
    JPJobMediaView& view = strip.view;
    // Front cover, tab, A3 range printed on both sides, insert, back cover. The description's
    // custom sizes reach from letter's height to twice that: letter is 45 x 58, A3 52 x 74.
    const MediaStripLayout& layout = view.GetLayout();
    ASSERT_EQ(layout.GetEntryCount(), 5);
    const int positions[] = {10, 75, 148, 276, 341, 406};
    for (int i = 0; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.GetPosition(i), positions[i]);
    }
    EXPECT_EQ(view.GetStripSize(), wxSize(396, 74));
    wxRect rect;
    ASSERT_TRUE(view.GetBitmapRect(2, {0, 0}, rect));
    EXPECT_EQ(rect, wxRect(148, 0, 108, 74)) << "2 x 52 + 4";

    // A layout done again starts over.
    view.SetMixedMediaViewSize();
    EXPECT_EQ(layout.GetEntryCount(), 5);
}

TEST(JobMediaViewLayout, AJobWithoutMixedMediaHasAnEmptyStrip)
{
    const JobPagesSession session(UIFixture("two-options.ppd"));
    JPJobPageInfo info(session.Id());
    JPJobMediaView view(session.Id(), &info);
    view.SetMixedMediaViewSize();
    EXPECT_EQ(view.GetStripSize(), wxSize(0, 0));
    EXPECT_EQ(view.GetIndexFromScrollPos(0), 0);
    wxRect rect;
    EXPECT_FALSE(view.GetBitmapRect(0, {0, 0}, rect));
}
