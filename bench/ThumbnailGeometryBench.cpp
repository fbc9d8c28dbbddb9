// One scroll step of a thumbnail grid over 10,000 items: the visible range, the groups that hold
// it, and the slide of those groups' slot windows with their requests, as the grid view does it
// when its scroll offset changes. Vertically the items stand in 50 groups; a horizontal view has
// one group, whose visible range is a walk over the items from the first. The reference for the
// walk is a binary search (std::upper_bound) over prefix sums of the same cells.
#include "DrawInfo.h"
#include "FakeThumbnailView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int ItemCount = 10000;
constexpr int GroupCount = 50;
constexpr int ItemWidth = 100;
constexpr int Spacing = 20;
constexpr int HorizontalOrientation = 4;

// The grid view's share of a scroll step, over a view without a window.
class Grid
{
public:
    Grid(int orientation, int groups)
        : m_view(std::vector<int>(ItemCount, ItemWidth), 1200, LayoutInfo::NormalView, orientation)
    {
        m_view.m_clientHeight = 800;
        m_view.m_uiInfo.UpdateRowHeight(Spacing, 20);
        for (int g = 0; g < groups; ++g)
            m_view.AddGroup(ItemCount / groups);
        m_view.LayOut();
        m_vertical = orientation == LayoutInfo::Vertical;
        m_extent = m_vertical ? m_view.m_groups.back()->m_iTop + m_view.m_groups.back()->m_iHeight
                              : m_view.m_layout.m_iWidth;
    }

    // Scrolls to `offset` (wrapping within the area) and updates the visible range, the windows
    // and the requests.
    void ScrollTo(int offset)
    {
        const int screen = m_vertical ? m_view.m_clientHeight : m_view.m_clientWidth;
        offset %= std::max(m_extent - screen, 1);
        (m_vertical ? m_view.m_uiInfo.m_iScrollY : m_view.m_uiInfo.m_iScrollX) = offset;
        UpdateDrawInfo();
    }

    // The loader's part, outside the timed step: every requested item arrives.
    void LoadRequested()
    {
        for (int item : m_shown)
            GroupOf(item).SetBitmap(item, wxNullBitmap);
        for (int item : m_buffered)
            GroupOf(item).SetBitmap(item, wxNullBitmap);
    }

    int Extent() const { return m_extent; }
    FakeThumbnailView& View() { return m_view; }

private:
    int GroupIndexOf(int item) const
    {
        const GroupList& groups = m_view.m_groups;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (item >= groups[g]->m_iFirst && item < groups[g]->m_iFirst + groups[g]->m_iCount)
                return static_cast<int>(g);
        }
        return static_cast<int>(groups.size()) - 1;
    }
    GroupInfo& GroupOf(int item)
    {
        return *m_view.m_groups[static_cast<std::size_t>(GroupIndexOf(item))];
    }

    void UpdateDrawInfo()
    {
        const wxSize range = m_drawInfo.GetStartEndIndex(m_view, m_view.m_uiInfo, m_vertical);
        const int firstGroup = GroupIndexOf(range.x);
        const int lastGroup = GroupIndexOf(range.y);
        if (range == wxSize(m_drawInfo.m_iStartIndex, m_drawInfo.m_iEndIndex) &&
            firstGroup == m_drawInfo.m_iFirstGroup && lastGroup == m_drawInfo.m_iLastGroup)
            return;
        m_drawInfo.m_iStartIndex = range.x;
        m_drawInfo.m_iEndIndex = range.y;
        m_drawInfo.m_iFirstGroup = firstGroup;
        m_drawInfo.m_iLastGroup = lastGroup;
        m_shown.clear();
        m_buffered.clear();
        for (int g = firstGroup; g <= lastGroup; ++g) {
            GroupInfo& group = *m_view.m_groups[static_cast<std::size_t>(g)];
            group.UpdateBitmaps();
            group.GetRequestedBitmaps(m_shown, m_buffered);
        }
    }

    FakeThumbnailView m_view;
    DrawInfo m_drawInfo;
    bool m_vertical = true;
    int m_extent = 0;
    wxArrayInt m_shown;
    wxArrayInt m_buffered;
};

void RunScrollSteps(benchmark::State& state, Grid& grid)
{
    const int step = static_cast<int>(state.range(0));
    int offset = 0;
    for (auto _ : state) {
        offset += step;
        grid.ScrollTo(offset);
        state.PauseTiming();
        grid.LoadRequested();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations()); // scroll steps
}

void BM_UpdateDrawInfoVertical(benchmark::State& state)
{
    Grid grid(LayoutInfo::Vertical, GroupCount);
    RunScrollSteps(state, grid);
}
BENCHMARK(BM_UpdateDrawInfoVertical)->Arg(10)->Arg(158)->Arg(800);

void BM_UpdateDrawInfoHorizontal(benchmark::State& state)
{
    Grid grid(HorizontalOrientation, 1);
    RunScrollSteps(state, grid);
}
BENCHMARK(BM_UpdateDrawInfoHorizontal)->Arg(10)->Arg(120)->Arg(1200);

// The horizontal range from prefix sums of the cells: the first cell whose right edge passes
// the screen's left, and the first whose right edge passes its right (or the last).
wxSize RangeByPrefixSums(const std::vector<int>& rightEdges, const wxSize& screen)
{
    const auto first = std::upper_bound(rightEdges.begin(), rightEdges.end(), screen.x);
    if (first == rightEdges.end() || screen.y < 0)
        return wxSize(-1, -1);
    const auto last = std::upper_bound(first, rightEdges.end(), screen.y);
    const auto end = last == rightEdges.end() ? rightEdges.end() - 1 : last;
    return wxSize(static_cast<int>(first - rightEdges.begin()),
                  static_cast<int>(end - rightEdges.begin()));
}

// The walk alone, at the same offsets as the reference below.
void BM_HorizontalRangeByWalk(benchmark::State& state)
{
    Grid grid(HorizontalOrientation, 1);
    FakeThumbnailView& view = grid.View();
    const int width = view.m_clientWidth;
    DrawInfo walk;
    const int step = static_cast<int>(state.range(0));
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + step) % (grid.Extent() - width);
        benchmark::DoNotOptimize(
            walk.GetHorizontalStartEndIndex(view.m_groups, view, wxSize(offset, offset + width)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HorizontalRangeByWalk)->Arg(10)->Arg(120)->Arg(1200);

void BM_HorizontalRangeByPrefixSums(benchmark::State& state)
{
    Grid grid(HorizontalOrientation, 1);
    FakeThumbnailView& view = grid.View();
    std::vector<int> rightEdges;
    int right = 0;
    for (const wxSize& size : view.m_items.m_vSizes)
        rightEdges.push_back(right += size.x + Spacing);
    const int width = view.m_clientWidth;
    // Both answer alike at every offset this benchmark visits.
    DrawInfo walk;
    for (int x = 0; x < grid.Extent(); x += 37) {
        if (walk.GetHorizontalStartEndIndex(view.m_groups, view, wxSize(x, x + width)) !=
            RangeByPrefixSums(rightEdges, wxSize(x, x + width))) {
            state.SkipWithError("the two ranges differ");
            return;
        }
    }
    const int step = static_cast<int>(state.range(0));
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + step) % (grid.Extent() - width);
        benchmark::DoNotOptimize(RangeByPrefixSums(rightEdges, wxSize(offset, offset + width)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HorizontalRangeByPrefixSums)->Arg(10)->Arg(120)->Arg(1200);

} // namespace
