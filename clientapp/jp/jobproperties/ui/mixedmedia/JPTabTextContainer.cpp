#include "JPTabTextContainer.h"

#include "JPUITabText.h"
#include "TabTextGeometry.h"

#include "JPUIConfig.h"
#include "UIBase.h"
#include "UIScroll.h"

#include <wx/settings.h>
#include <wx/sizer.h>

namespace {

constexpr int RowsVisible = 12;
constexpr int RowsPaddingPx = 60;
constexpr int ContainerMarginPx = 24;

} // namespace

JPTabTextContainer::JPTabTextContainer(long session, wxWindow* parent,
                                       const wxArrayString& titles)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxBORDER_SUNKEN)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);
    InitAttributesWidth(session, parent);
    const int rowsHeight = RowsVisible * UIBase::GetUICharHeight(this) + RowsPaddingPx +
                           wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y);
    m_pTable = new JPUITabText(session, this, titles, rowsHeight, wxTAB_TRAVERSAL);
    sizer->Add(m_pTable, 1, wxEXPAND);
    auto* scroll = new UIScroll(this, wxDefaultPosition, wxDefaultSize, wxVERTICAL);
    sizer->Add(scroll, 0, wxTOP, TabTextGeometry::HeaderHeight);
    scroll->m_pScrollTarget = m_pTable;
    m_pTable->m_pScroll = scroll;
    scroll->Hide();
}

void JPTabTextContainer::InitAttributesWidth(long session, wxWindow* dialog)
{
    JPUIConfig* config = GetJPUIConfig(session);
    if (config == nullptr || config->m_nMMTabTextAttrWidth != -1)
        return;
    const int dialogWidth =
        dialog != nullptr && dialog->GetSizer() != nullptr ? dialog->GetSizer()->GetMinSize().x : 0;
    config->m_nMMTabTextAttrWidth = dialogWidth - ContainerMarginPx -
                                    wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y) -
                                    config->m_nMMTabPageWidth - config->m_nMMTabTextWidth;
}
