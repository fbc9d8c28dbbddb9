/*
 * Refits the column titles at each paint of the rows before the toolkit draws them. A paint of the
 * rows window enters OnRowsPaint and goes to the virtual OnPaint; when AdjustHeaders changed a
 * title, that paint ends with a refresh, and the next one finds the titles fitting and draws.
 * PaintRowsThroughToolkit then sends the same event through the rows window again, with
 * m_inToolkitPaint letting it pass to the toolkit's handler. m_origTitles and m_fitted are indexed
 * by column and emptied together when columns come or go.
 */
#include "CNListCtrl.h"

#include "UIBase.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cassert>

wxDEFINE_EVENT(wxEVT_COMMAND_LISTCTRL_PAINTING, wxCommandEvent);

CNListCtrl::CNListCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                       long style)
    : wxListCtrl(parent, id, position, size, style, wxDefaultValidator, wxListCtrlNameStr)
{
    // The base constructor has already made the rows window here. Handlers bound at run time come
    // before the toolkit's event table, so OnRowsPaint gets each paint first.
    GetMainWindow()->Bind(wxEVT_PAINT, &CNListCtrl::OnRowsPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) { OnSize(event); });
    Bind(wxEVT_CHAR, &CNListCtrl::OnChar, this);
}

void CNListCtrl::CreateListCtrlHeaders(const wxArrayString& titles, const wxArrayInt& widths,
                                       int defaultWidth)
{
    for (std::size_t i = 0; i < titles.size(); ++i) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
        item.SetText(titles[i]);
        item.SetAlign(wxLIST_FORMAT_LEFT);
        const long column = static_cast<long>(i);
        InsertColumn(column, item);
        // Widths {80, 0} with a default of 50 make three columns 80, 50 and 50 wide.
        if (i < widths.size() && widths[i] >= 1)
            SetColumnWidth(column, widths[i]);
        else if (defaultWidth != -1)
            SetColumnWidth(column, defaultWidth);
    }
}

long CNListCtrl::InsertColumn(long column, wxListItem& item)
{
    // Both lists go by column position, which an insertion shifts. The titles shown at the next
    // fitting are then stored as the full ones.
    m_origTitles.clear();
    m_fitted.clear();
    return wxListCtrl::InsertColumn(column, item);
}

bool CNListCtrl::DeleteColumn(int column)
{
    m_origTitles.clear();
    m_fitted.clear();
    return wxListCtrl::DeleteColumn(column);
}

wxString CNListCtrl::GetColumnText(int column) const
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    if (column < 0 || column >= GetColumnCount() || !GetColumn(column, item))
        return wxEmptyString;
    return item.GetText();
}

wxString CNListCtrl::GetOriginalColumnText(int column)
{
    if (column < 0)
        return wxEmptyString;
    // Columns are fitted in ascending order, so the next entry is this column's.
    if (static_cast<std::size_t>(column) >= m_origTitles.size())
        m_origTitles.push_back(GetColumnText(column));
    if (static_cast<std::size_t>(column) >= m_origTitles.size())
        return wxEmptyString;
    return m_origTitles[column];
}

bool CNListCtrl::AdjustColumnText(wxDC& dc, int column)
{
    // Each fitting starts from the stored full title, so a shortened title grows back when its
    // column widens.
    wxString title = GetOriginalColumnText(column);
    const int width = GetColumnWidth(column);
    const wxString shown = GetColumnText(column);
    if (column < 0)
        return false;
    if (m_fitted.size() <= static_cast<std::size_t>(column))
        m_fitted.resize(column + 1);
    FittedTitle& fitted = m_fitted[column];
    if (fitted.width == width && fitted.shown == shown)
        return false;
    // The header draws a title between margins (the generic renderer's, on every port) and
    // would cut it again with dots of its own.
    const int margin = wxRendererNative::GetGeneric().GetHeaderButtonMargin(this);
    // Cuts `title` in place: a 100-pixel column with margins of 5 leaves it 90 pixels.
    UIBase::GetDottedText(dc, title, width - 2 * margin);
    // Remembered even when the title stays as it was, so the next paint skips the measuring.
    fitted = FittedTitle{width, title};
    if (title == shown)
        return false;
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    item.SetText(title);
    SetColumn(column, item);
    return true;
}

// A context that only measures, in the list's UI font. A client context of a GTK 3 window
// would cost the paint that measures a frame of its own.
class CNListCtrl::MeasuringDC
{
public:
    // A memory context needs a bitmap to measure, and 1 x 1 is enough. m_bitmap is declared before
    // m_dc, so it is made first and outlives it.
    explicit MeasuringDC(CNListCtrl* list) : m_bitmap(1, 1), m_dc(m_bitmap)
    {
        UIBase::GetDC(m_dc, list);
    }
    wxDC& DC() { return m_dc; }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

bool CNListCtrl::AdjustColumnText(int column)
{
    MeasuringDC measuring(this);
    return AdjustColumnText(measuring.DC(), column);
}

bool CNListCtrl::AdjustHeaders()
{
    MeasuringDC measuring(this);
    wxDC& dc = measuring.DC();
    bool changed = false;
    // GetOriginalColumnText stores one title per call and needs this ascending order; `|=` goes on
    // fitting the remaining columns after one has changed.
    for (int column = 0; column < GetColumnCount(); ++column)
        changed |= AdjustColumnText(dc, column);
    return changed;
}

wxString CNListCtrl::GetColumnItemText(long item, int column) const
{
    wxListItem cell;
    cell.SetId(item);
    cell.SetColumn(column);
    cell.SetMask(wxLIST_MASK_TEXT);
    if (item < 0 || item >= GetItemCount() || column < 0 || column >= GetColumnCount() ||
        !GetItem(cell))
        return wxEmptyString;
    return cell.GetText();
}

int CNListCtrl::GetColumnFromXPos(int x) const
{
    wxPoint first(0, 0);
    if (GetItemCount() > 0)
        GetItemPosition(0, first);
    // Scrolling to the right makes first.x negative: with first.x = -30, x = 80 becomes 110, which
    // widths of 100 and 50 place in column 1.
    const int relative = x - first.x;
    int right = 0;
    for (int column = 0; column < GetColumnCount(); ++column) {
        right += GetColumnWidth(column);
        if (relative < right)
            return column;
    }
    return GetColumnCount();
}

void CNListCtrl::GetCellPos(long item, int column, wxPoint& position) const
{
    GetItemPosition(item, position);
    for (int before = 0; before < column && before < GetColumnCount(); ++before)
        position.x += GetColumnWidth(before);
    position.x = std::max(position.x, 0);
}

void CNListCtrl::OnPaint(wxPaintEvent& event)
{
    if (AdjustHeaders()) {
        Refresh();
        return;
    }
    PaintRowsThroughToolkit(event);
    if (m_notifyPaint)
        SendPaintNotice();
}

void CNListCtrl::OnSize(wxSizeEvent& event)
{
    event.Skip();
}

void CNListCtrl::OnChar(wxKeyEvent& event)
{
    // Skipped first, so that each return below lets the key go on.
    event.Skip();
    const int key = event.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER)
        return;
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
    auto* button = top != nullptr ? dynamic_cast<wxButton*>(top->GetDefaultItem()) : nullptr;
    if (button == nullptr || !button->IsEnabled())
        return;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    // Runs the button's handlers before it returns; they may close the dialog, so nothing follows.
    button->Command(click);
}

wxWindow* CNListCtrl::GetMainWindow() const
{
    // The toolkit's rows window is a child of its own, declared only in a private header.
    for (wxWindow* child : GetChildren()) {
        // The class of m_mainWin is only declared here, not defined, so the compiler cannot
        // convert the pointer to wxWindow*; the bare addresses are compared instead.
        if (static_cast<const void*>(child) == static_cast<const void*>(m_mainWin))
            return child;
    }
    assert(false && "the generic list has its rows window");
    return nullptr;
}

void CNListCtrl::PrepareRowsDC(wxDC& dc) const
{
    // With the rows window 25 pixels down the list, a point at list y 25 is drawn at y 0 of the
    // rows window.
    const wxPoint rows = GetMainWindow()->GetPosition();
    dc.SetDeviceOrigin(-rows.x, -rows.y);
}

void CNListCtrl::OnRowsPaint(wxPaintEvent& event)
{
    // Set while PaintRowsThroughToolkit sends the event again: skipping hands it to the toolkit's
    // handler. Without the flag OnPaint would call itself without end.
    if (m_inToolkitPaint) {
        event.Skip();
        return;
    }
    OnPaint(event);
}

// Runs the rows window's own paint handler now, so that what follows draws over its rows.
void CNListCtrl::PaintRowsThroughToolkit(wxPaintEvent& event)
{
    m_inToolkitPaint = true;
    GetMainWindow()->GetEventHandler()->ProcessEvent(event);
    m_inToolkitPaint = false;
}

void CNListCtrl::SendPaintNotice()
{
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    wxCommandEvent notice(wxEVT_COMMAND_LISTCTRL_PAINTING, wxID_ANY);
    notice.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(notice);
}
