#pragma once

// A thumbnail view without a window for the geometry tests: items of given widths (80 high
// unless said), the layout with spacing (20, 20) as the grid view passes it, its metrics, a
// client size, groups, and placeholders that name their item: item i's placeholder is i + 1
// pixels wide and 1 high.
#include "BitmapInfo.h"
#include "GroupInfo.h"
#include "LayoutInfo.h"
#include "ThumbnailView.h"
#include "UIInfo.h"

#include <memory>
#include <vector>

class FakeThumbnailView : public ThumbnailView
{
public:
    FakeThumbnailView(const std::vector<int>& widths, int clientWidth,
                      int view = LayoutInfo::NormalView, int orientation = LayoutInfo::Vertical)
        : m_layout(orientation, view, wxSize(20, 20)), m_clientWidth(clientWidth)
    {
        for (int width : widths)
            m_items.Add(wxSize(width, 80));
    }

    const BitmapInfo& GetBitmapInfo() const override { return m_items; }
    const LayoutInfo& GetLayoutInfo() const override { return m_layout; }
    const UIInfo& GetUIInfo() const override { return m_uiInfo; }
    int GetClientWidth() const override { return m_clientWidth; }
    int GetClientHeight() const override { return m_clientHeight; }
    bool GetDuplex() const override { return m_duplex; }
    GroupList& GetGroups() override { return m_groups; }

    wxBitmap GetBitmap(int index, bool) override
    {
        return index < 0 ? wxNullBitmap : wxBitmap(index + 1, 1, 24);
    }
    wxSize GetBitmapTitleSize(int, int) override { return m_titleSize; }
    wxSize GetBitmapMediaNameSize(int, int) override { return m_mediaNameSize; }
    wxRect GetBitmapExtraRect(int) override { return m_extra; }

    // Appends a group of `count` items from `first`, by default after the last group's.
    GroupInfo& AddGroup(int count, int first = -1)
    {
        if (first < 0)
            first = m_groups.empty() ? 0 : m_groups.back()->m_iFirst + m_groups.back()->m_iCount;
        m_groups.push_back(std::make_unique<GroupInfo>(this, count, first, /*open=*/true));
        return *m_groups.back();
    }

    // Lays out every group and stacks them: first rows and tops as the grid view numbers them.
    void LayOut()
    {
        int rows = 0;
        int y = 0;
        for (auto& group : m_groups) {
            group->LayoutUI(m_layout);
            group->m_iFirstRow = rows;
            group->m_iTop = y;
            y += group->m_bOpen ? group->m_iHeight : GroupInfo::ClosedHeight;
            rows += group->m_iRows;
        }
    }

    LayoutInfo m_layout;
    BitmapInfo m_items;
    UIInfo m_uiInfo;
    int m_clientWidth;
    int m_clientHeight = 400;
    bool m_duplex = false;
    GroupList m_groups;
    wxSize m_titleSize{40, 14};
    wxSize m_mediaNameSize{60, 14};
    wxRect m_extra;
};

// The item a placeholder of FakeThumbnailView stands for; -1 for the null bitmap.
inline int PlaceholderItem(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? bitmap.GetWidth() - 1 : -1;
}
