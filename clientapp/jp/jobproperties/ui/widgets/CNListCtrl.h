#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/listctrl.h>

#include <vector>

class wxDC;

// Sent at once (not queued) to a CNListCtrl's parent, id -1 and the list as object, after each
// paint of the rows while the list's m_notifyPaint is on.
wxDECLARE_EVENT(wxEVT_COMMAND_LISTCTRL_PAINTING, wxCommandEvent);

// The module's report list: the toolkit's generic list control whose column titles shorten
// themselves with trailing dots when a column is too narrow (the full titles stay stored), with
// operations for column geometry and cell texts, Return pressing the dialog's default button
// and an optional notice to the parent at every paint.
//
// The generic list paints its rows in an inner window (GetMainWindow()); the paint and size
// events that derived lists override with OnPaint and OnSize are that window's paints and the
// list's own size changes. A paint handler draws on the inner window in the list's client
// coordinates (PrepareRowsDC). GUI thread only.
class CNListCtrl : public wxListCtrl
{
public:
    CNListCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style);

    // One left-aligned column per title; column i gets widths[i] when that is at least 1,
    // otherwise `defaultWidth` unless it is -1, otherwise the toolkit's width.
    void CreateListCtrlHeaders(const wxArrayString& titles, const wxArrayInt& widths,
                               int defaultWidth);
    using wxListCtrl::InsertColumn;
    // Both forget the stored full titles.
    long InsertColumn(long column, wxListItem& item);
    bool DeleteColumn(int column);

    // The title shown now; empty when the column cannot be read.
    wxString GetColumnText(int column) const;
    // The full title, stored at the column's first adjustment.
    wxString GetOriginalColumnText(int column);
    // Fits the stored full title between the header's margins in the column with trailing
    // dots, measured in `dc`; whether the shown title changed.
    bool AdjustColumnText(wxDC& dc, int column);
    bool AdjustColumnText(int column);
    // AdjustColumnText for every column in one device context; whether any title changed.
    bool AdjustHeaders();

    // The cell's text; empty when it cannot be read.
    wxString GetColumnItemText(long item, int column) const;
    // The column under the list's client x; the column count right of the last column.
    int GetColumnFromXPos(int x) const;
    // The top left of the cell in the list's client coordinates (x at least 0).
    void GetCellPos(long item, int column, wxPoint& position) const;

    // A paint of the rows: refits the titles; when one changed only asks for a whole repaint,
    // otherwise lets the toolkit paint and, with m_notifyPaint, notifies the parent.
    virtual void OnPaint(wxPaintEvent& event);
    // Lets the event go on.
    virtual void OnSize(wxSizeEvent& event);
    // Return and keypad Enter press the top-level window's enabled default button; the key
    // goes on in every case.
    void OnChar(wxKeyEvent& event);

    // The inner window in which the toolkit paints the rows; it has the keyboard focus and the
    // mouse over the rows.
    wxWindow* GetMainWindow() const;

    bool m_notifyPaint = false; // the summary turns it on to scroll its row titles with the list

protected:
    // Makes a context of the rows window (a wxPaintDC of GetMainWindow() in OnPaint) draw in
    // the list's client coordinates.
    void PrepareRowsDC(wxDC& dc) const;

private:
    class MeasuringDC;

    void OnRowsPaint(wxPaintEvent& event);
    void PaintRowsThroughToolkit(wxPaintEvent& event);
    void SendPaintNotice();

    // A column's width and shown title after its last fitting; fitting them again gives the
    // same title, so a paint measures only the columns whose width or title changed.
    struct FittedTitle
    {
        int width = -1;
        wxString shown;
    };

    wxArrayString m_origTitles;
    std::vector<FittedTitle> m_fitted; // per column; emptied with m_origTitles
    bool m_inToolkitPaint = false;     // the rows window's own paint handler is running
};
