/*
 * Lays out the tab-text table beside its scroll bar and works out the sizes both need. The
 * constructor first settles the attribute column width in the session's config, then creates the
 * table, reads its column widths back and derives the minimum width from them. The table and the
 * scroll bar end up holding pointers to each other.
 */
#include "JPTabTextContainer.h"

#include "JPUITabText.h"
#include "TabTextGeometry.h"

#include "JPUIConfig.h"
#include "UIBase.h"
#include "UIScroll.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int RowsVisible = 12;
constexpr int RowsPaddingPx = 60;
constexpr int ContainerMarginPx = 24;
// Labels, values, drop-down marks and the 52-pixel preview of the attribute column.
constexpr int AttributeChars = 24;
constexpr int AttributeExtraPx = 80;
constexpr int MinTableWidthPx = 330;

} // namespace

JPTabTextContainer::JPTabTextContainer(long session, wxWindow* parent,
                                       const wxArrayString& titles)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxBORDER_SUNKEN)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);
    if (parent != nullptr)
        InitAttributesWidth(session, parent);
    // With a character height of 16 this gives 12 * 16 + 60 = 252 pixels plus the height of a
    // horizontal scroll bar.
    const int rowsHeight = RowsVisible * UIBase::GetUICharHeight(this) + RowsPaddingPx +
                           wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y);
    m_pTable = new JPUITabText(session, this, titles, rowsHeight, wxTAB_TRAVERSAL);
    sizer->Add(m_pTable, 1, wxEXPAND);
    wxArrayInt widths;
    m_pTable->GetColumnWidth(widths);
    // The dialog opens wide enough to show every column beside the scroll bar.
    const int columns = JPUITabText::TotalCols(widths) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 2;
    m_pTable->SetMinSize(wxSize(std::max(MinTableWidthPx, columns), m_pTable->GetMinSize().y));
    auto* scroll = new UIScroll(this, wxDefaultPosition, wxDefaultSize, wxVERTICAL);
    sizer->Add(scroll, 0, wxTOP, TabTextGeometry::HeaderHeight);
    scroll->m_pScrollTarget = m_pTable;
    m_pTable->m_pScroll = scroll;
    scroll->Hide();
}

void JPTabTextContainer::InitAttributesWidth(long session, wxWindow* dialog)
{
    JPUIConfig* config = GetJPUIConfig(session);
    // A width of -1 means not yet computed; any other value is kept.
    if (config == nullptr || config->m_nMMTabTextAttrWidth != -1)
        return;
    // Without a sizer the width counts as 0, so the room turns negative and the needed width wins
    // below.
    const int dialogWidth =
        dialog != nullptr && dialog->GetSizer() != nullptr ? dialog->GetSizer()->GetMinSize().x : 0;
    const int room = dialogWidth - ContainerMarginPx -
                     wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y) - config->m_nMMTabPageWidth -
                     config->m_nMMTabTextWidth;
    // A narrow dialog would cut the attributes off; the column keeps room for them.
    const int needed = AttributeChars * UIBase::GetUICharWidth(dialog) + AttributeExtraPx;
    // With 7-pixel characters the column needs 24 * 7 + 80 = 248 pixels, so a room of 200 still
    // gives 248.
    config->m_nMMTabTextAttrWidth = std::max(room, needed);
}
