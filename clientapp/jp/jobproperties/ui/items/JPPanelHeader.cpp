/*
 * Paints a title bar and turns its clicks and keys into one event for the parent. A paint asks
 * GetTitleXPos for the title's start, lets DrawBackground move it past an icon, then draws the
 * text and the optional rule; HasStatusline chooses between icon and stretched background. The
 * arrow button, a double click and the space bar meet in ToggleParent. As the open state lives in
 * the parent, the parent has to call SetArrowButton after changing it.
 */
#include "JPPanelHeader.h"

#include "CNArrowBitmap.h"
#include "CNBitmapButton.h"
#include "JPPictureCache.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int ArrowBox = 10;
constexpr int ArrowDepth = 5;
constexpr int ArrowGap = 7;  // left of the arrow button, and from it to the title
constexpr int TitleX = 6;    // without an arrow button
constexpr int StatusGap = 7; // from the title to the rule
const wxColour PictureLineColour(240, 240, 240);
const wxSize MinimumSize(20, 24);

} // namespace

JPPanelHeader::JPPanelHeader(wxWindow* parent, const CStdStr<wchar_t>& title,
                             const wxBitmapBundle& picture, const wxFont& font,
                             const wxColour& colour, int style)
    : UIBase(parent, wxEmptyString, wxID_ANY, wxDefaultPosition, wxDefaultSize,
             style | wxTAB_TRAVERSAL),
      m_title(title), m_pictures(picture),
      m_picture(picture.IsOk() ? picture.GetBitmap(wxDefaultSize) : wxNullBitmap), m_font(font),
      m_colour(colour)
{
    // A small icon must not make the header lower than its title.
    wxSize minimum = MinimumSize;
    // IncTo raises width and height separately: a 16 x 16 icon leaves 20 x 24, a 200 x 30 picture
    // gives 200 x 30.
    if (m_picture.IsOk())
        minimum.IncTo(m_picture.GetLogicalSize());
    SetMinSize(minimum);
    // Read before an arrow button can exist, because SetArrowButton copies it to the button.
    m_bgColour = GetBackgroundColour();
    // Member pointers to virtual functions: overrides receive the events.
    Bind(wxEVT_PAINT, &JPPanelHeader::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &JPPanelHeader::OnEnterWindow, this);
    Bind(wxEVT_LEAVE_WINDOW, &JPPanelHeader::OnLeaveWindow, this);
    Bind(wxEVT_MOTION, &JPPanelHeader::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &JPPanelHeader::OnLButtonUp, this);
    // OnDClick and OnKeyUp are private and not virtual, so a subclass cannot change these two by
    // overriding.
    Bind(wxEVT_LEFT_DCLICK, &JPPanelHeader::OnDClick, this);
    Bind(wxEVT_SET_FOCUS, &JPPanelHeader::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &JPPanelHeader::OnKillFocus, this);
    Bind(wxEVT_KEY_UP, &JPPanelHeader::OnKeyUp, this);
}

void JPPanelHeader::AddArrowButton(bool open, const wxColour& colour)
{
    // A second call changes nothing, not even the direction or colour; SetArrowButton is the way
    // to update them.
    if (m_pArrowButton != nullptr)
        return;
    m_pArrowButton =
        new CNBitmapButton(this, wxID_ANY, open ? ArrowDown : ArrowRight,
                           wxSize(ArrowBox, ArrowBox), ArrowDepth, colour, wxNullColour);
    m_pArrowButton->m_bAcceptsFocus = true;
    // A sizer the owner has already set is kept, and the arrow is appended to it.
    if (GetSizer() == nullptr)
        SetSizer(new wxBoxSizer(wxHORIZONTAL));
    // Called after creation to give the button the header's background, which the constructor call
    // above does not pass.
    SetArrowButton(open, colour);
    GetSizer()->Add(m_pArrowButton, wxSizerFlags().CentreVertical().Border(wxLEFT, ArrowGap));
}

void JPPanelHeader::SetArrowButton(bool open, const wxColour& colour)
{
    if (m_pArrowButton == nullptr) {
        // Without a button a subclass may draw its own arrow, and SetArrow is where it learns the
        // state.
        SetArrow(open);
        return;
    }
    m_pArrowButton->m_bgColour = m_bgColour;
    m_pArrowButton->SetArrowBitmaps(open ? ArrowDown : ArrowRight, wxSize(ArrowBox, ArrowBox),
                                    ArrowDepth, colour);
}

wxButton* JPPanelHeader::AddButton(int id, const wxString& label)
{
    const int headerHeight = GetMinSize().GetHeight();
    auto* button = new wxButton(this, id, label);
    // A header 24 high gets a button 18 high with a border of 3 above it, which leaves 3 below.
    // The height comes from the minimum size, so a header stretched taller does not enlarge the
    // button.
    const int buttonHeight = headerHeight - 6;
    button->SetMinSize(wxSize(button->GetBestSize().GetWidth(), buttonHeight));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(button, wxSizerFlags().Border(wxTOP, (headerHeight - buttonHeight) / 2));
    // The group header's stretching spacer keeps the buttons at the right end; a row sizer
    // takes no horizontal alignment.
    GetSizer()->Add(column, wxSizerFlags().Border(wxRIGHT, 10));
    return button;
}

// --- Painting ---

void JPPanelHeader::OnPaint(wxPaintEvent& event)
{
    // wxWidgets requires a wxPaintDC in a paint handler, even when nothing is drawn.
    wxPaintDC dc(this);
    PrepareDC(dc);
    int x = GetTitleXPos();
    // Must come before the text: it moves x past an icon, and a stretched picture would otherwise
    // cover the title.
    DrawBackground(dc, x);
    dc.SetFont(m_font);
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(wxString(m_title), &width, &height);
    const int y = (GetClientSize().GetHeight() - height) / 2;
    dc.SetTextForeground(m_colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(wxString(m_title), x, y);
    if (HasStatusline()) {
        dc.SetPen(wxPen(*wxLIGHT_GREY, 1, wxPENSTYLE_SOLID));
        // The rule runs near the foot of the text: in a header 24 high with text and character
        // height 16, y is 4 and the rule lies at 4 + 16 - 2 = 18.
        const int lineY = y + dc.GetCharHeight() - 2;
        dc.DrawLine(x + width + StatusGap, lineY, GetClientSize().GetWidth(), lineY);
    }
    event.Skip();
}

void JPPanelHeader::DrawBackground(wxDC& dc, int& x)
{
    if (!m_picture.IsOk())
        return;
    if (HasStatusline()) {
        // Centred: 0 when the header is as high as the icon. Drawn at its logical size from
        // the pixels of the display's scale.
        const wxBitmap icon = m_pictures.GetBitmapFor(this);
        const int top = (GetClientSize().GetHeight() - icon.GetLogicalHeight()) / 2;
        // With x at 6 and an icon 16 wide, the icon covers 4 to 20 and the title starts at 22, a
        // gap of 2. The max keeps an icon taller than the header from starting above it.
        dc.DrawBitmap(icon, x - 2, std::max(top, 0), /*useMask=*/true);
        x += icon.GetLogicalWidth();
        return;
    }
    const int width = GetClientSize().GetWidth();
    dc.DrawBitmap(GetStretchedPicture(width), 0, 0, /*useMask=*/true);
    dc.SetPen(wxPen(PictureLineColour, 1, wxPENSTYLE_SOLID));
    const int top = GetTopBorder();
    dc.DrawLine(0, top, width, top);
}

wxBitmap JPPanelHeader::GetStretchedPicture(int width) const
{
    const double scale = GetDPIScaleFactor();
    const wxBitmap source = JPPictureCache::BitmapAtScale(m_pictures, scale);
    if (!source.IsOk())
        return source;
    // A header not yet laid out can have width 0, which an image cannot be scaled to, hence at
    // least 1.
    const wxSize pixels = ScaledSize(wxSize(std::max(width, 1), source.GetLogicalHeight()), scale);
    // The bitmap carries its scale: 600 x 48 pixels at scale 2 are drawn as 300 x 24.
    return wxBitmap(source.ConvertToImage().Scale(pixels.GetWidth(), pixels.GetHeight()), -1,
                    scale);
}

bool JPPanelHeader::HasStatusline() const
{
    return false;
}

int JPPanelHeader::GetTopBorder() const
{
    return 1;
}

int JPPanelHeader::GetTitleXPos() const
{
    if (m_pArrowButton == nullptr)
        return TitleX;
    // The sizer sets the button's position, so the result holds after layout: a button at 7 that
    // is 10 wide puts the title at 24.
    return m_pArrowButton->GetPosition().x + m_pArrowButton->GetSize().GetWidth() + ArrowGap;
}

void JPPanelHeader::SetArrow(bool) {}

// --- Mouse, keys and focus ---

void JPPanelHeader::OnLButtonUp(wxMouseEvent& event)
{
    event.Skip();
}

void JPPanelHeader::OnMouseMove(wxMouseEvent& event)
{
    event.Skip();
}

void JPPanelHeader::OnSetFocus(wxFocusEvent&) {}

void JPPanelHeader::OnKillFocus(wxFocusEvent&) {}

void JPPanelHeader::OnEnterWindow(wxMouseEvent&) {}

void JPPanelHeader::OnLeaveWindow(wxMouseEvent&) {}

void JPPanelHeader::ToggleParent()
{
    // Mouse events do not climb to the parent by themselves in wxWidgets, so this one is sent
    // directly. The event object tells the parent which header asked.
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetEventObject(this);
    if (GetParent() != nullptr)
        GetParent()->GetEventHandler()->ProcessEvent(up);
    // ProcessEvent returns after the parent's handler has run, so the repaint shows the state that
    // handler set.
    Refresh();
}

void JPPanelHeader::OnDClick(wxMouseEvent& event)
{
    event.Skip();
    ToggleParent();
}

void JPPanelHeader::OnButton(wxCommandEvent& event)
{
    if (m_pArrowButton == nullptr || event.GetEventObject() != m_pArrowButton) {
        // Skipping lets the command event of another button travel on to the parent windows.
        event.Skip();
        return;
    }
    ToggleParent();
    // Taken after the parent's handler, so that focus ends on the arrow even if opening or closing
    // the panel moved it.
    m_pArrowButton->SetFocus();
}

void JPPanelHeader::OnKeyUp(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE && m_pArrowButton == nullptr)
        ToggleParent();
}

void JPPanelHeader::OnNavigationKey(wxNavigationKeyEvent& event)
{
    // Brings the header into view when keyboard navigation reaches it; the skip afterwards lets
    // the normal traversal go on.
    MakeVisible(GetParent(), this);
    event.Skip();
}
