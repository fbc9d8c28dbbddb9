/*
 * Builds one row of child controls and keeps the font, size, rotation and alignment in members, as
 * these have no control of their own here. SetSettings and GetSettings handle those four only
 * while the show-attributes flag is set, so the flag has to be right before either call. Painting
 * and mouse presses on the panel are handed to the table, which is found two parents up.
 */
#include "UITabText.h"

#include "JPUITabText.h"
#include "TabTextGeometry.h"

#include "CNTextCtrl.h"
#include "UIBase.h"
#include "UILanguageManager.h"

#include <wx/checkbox.h>
#include <wx/dcclient.h>

#include <algorithm>

namespace {

constexpr int MaxTextChars = 255;

} // namespace

UITabText::UITabText(wxWindow* rowsPanel)
    : wxPanel(rowsPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    // Measured first, because the text field's initial height and every later ReSize are based on
    // it.
    m_nLineHeight = UIBase::GetUICharHeight(this);
    m_pPage = new CNTextCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    wxArrayString none;
    CNTextCtrl::SetNumValidator(m_pPage, none);
    m_pBefore = new wxCheckBox(this, wxID_ANY, UILanguageManager::Localize1("Before"));
    m_pText = new CNTextCtrl(this, wxID_ANY, wxDefaultPosition,
                             wxSize(wxDefaultCoord, 4 * m_nLineHeight),
                             wxTE_MULTILINE | wxTE_PROCESS_TAB);
    m_pText->SetMaxLength(MaxTextChars);
    m_pText->SetToolTip(CNTextCtrl::GetCharAllowedTip(MaxTextChars));
    m_pText->m_bMultiLine = true;
    // wxWidgets does not pass mouse events from a child up to its parent, so these handlers get
    // the presses on the panel's own area.
    Bind(wxEVT_PAINT, &UITabText::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &UITabText::OnLButtonDown, this);
    Bind(wxEVT_LEFT_DCLICK, &UITabText::OnDClick, this);
}

// Rebinding while scrolling sets the same texts again more often than not.
void UITabText::SetFieldText(CNTextCtrl* field, const CStdStr<wchar_t>& text)
{
    const wxString value(text.c_str());
    // ChangeValue sends no text event, unlike SetValue, so rebinding does not look like typing.
    // Skipping an equal text also leaves the caret and selection alone.
    if (field->GetValue() != value)
        field->ChangeValue(value);
}

wxWindow* UITabText::Table() const
{
    return GetParent() != nullptr ? GetParent()->GetParent() : nullptr;
}

void UITabText::ReSize(const wxArrayInt& widths)
{
    // All three widths are read below; a shorter array leaves the layout as it was.
    if (widths.size() < 3)
        return;
    const TabTextGeometry::RowLayout layout =
        TabTextGeometry::LayoutRow(widths[0], widths[1], widths[2], m_nLineHeight,
                                   m_pPage->GetBestSize(), m_pBefore->GetBestSize());
    m_pPage->SetSize(layout.page);
    m_pBefore->SetSize(layout.before);
    m_pText->SetSize(layout.text);
    SetSize(layout.panel);
    // One column can grow by what another loses, leaving the panel's size unchanged, so the
    // repaint is requested explicitly.
    Refresh();
}

void UITabText::SetSettings(int tabNumber, const CStdStr<wchar_t>& page, bool before,
                            const CStdStr<wchar_t>& text, const CStdStr<wchar_t>& font,
                            const CStdStr<wchar_t>& size, int rotation, int alignment)
{
    m_nTabNumber = tabNumber;
    SetFieldText(m_pPage, page);
    SetFieldText(m_pText, text);
    m_pBefore->SetValue(before);
    // While the attributes are hidden, the members keep the values of an earlier binding.
    if (m_bShowAttributes)
        SetTextAttr(font, size, rotation, alignment);
}

void UITabText::GetSettings(int& tabNumber, CStdStr<wchar_t>& page, bool& before,
                            CStdStr<wchar_t>& text, CStdStr<wchar_t>& font,
                            CStdStr<wchar_t>& size, int& rotation, int& alignment) const
{
    tabNumber = m_nTabNumber;
    page = m_pPage->GetValue().ToStdWstring();
    before = m_pBefore->GetValue();
    text = m_pText->GetValue().ToStdWstring();
    // While the attributes are hidden, the caller's four attribute variables stay untouched.
    if (m_bShowAttributes)
        GetTextAttr(font, size, rotation, alignment);
}

void UITabText::SetTextAttr(const CStdStr<wchar_t>& font, const CStdStr<wchar_t>& size,
                            int rotation, int alignment)
{
    const wxString newFont(font.c_str());
    const wxString newSize(size.c_str());
    // Compared before the members are overwritten. Rotation and alignment do not affect the width,
    // and a width of 0 means that nothing has been measured yet.
    const bool remeasure = newFont != m_font || newSize != m_size || m_nValueWidth == 0;
    m_font = newFont;
    m_size = newSize;
    m_nRotation = rotation;
    m_nAlignment = alignment;
    if (remeasure)
        SetMaxWidth();
}

void UITabText::GetTextAttr(CStdStr<wchar_t>& font, CStdStr<wchar_t>& size, int& rotation,
                            int& alignment) const
{
    font = m_font.ToStdWstring();
    size = m_size.ToStdWstring();
    rotation = m_nRotation;
    alignment = m_nAlignment;
}

void UITabText::SetMaxWidth()
{
    m_nValueWidth = std::max(GetTextExtent(m_font).x, GetTextExtent(m_size).x);
}

void UITabText::OnPaint(wxPaintEvent&)
{
    // The paint DC is created even if no table is found, because a paint handler without one
    // leaves the area invalid and can be called again and again.
    wxPaintDC dc(this);
    if (auto* table = dynamic_cast<JPUITabText*>(Table()))
        table->DrawTabTextUI(dc, this);
}

void UITabText::OnLButtonDown(wxMouseEvent& event)
{
    if (wxWindow* table = Table()) {
        // Names this row as the source, so the table can tell which panel was pressed; the
        // coordinates stay relative to this panel.
        event.SetEventObject(this);
        table->GetEventHandler()->ProcessEvent(event);
    }
}

void UITabText::OnDClick(wxMouseEvent& event)
{
    // The second press of a quick pair arrives as a double click instead of a left-down. It is
    // forwarded with its own event type.
    OnLButtonDown(event);
}
