#pragma once

#include "BitmapView.h"
#include "DrawInfo.h"
#include "GroupInfo.h"
#include "ThumbnailView.h"
#include "UIInfo.h"

#include <wx/dynarray.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class BitmapInfo;
class LayoutInfo;
class wxDC;

// A scrolled grid of thumbnails with a title under each, laid out in rows and groups. It keeps,
// per group, bitmap slots for a window of items around the visible ones and asks its loader
// for the slots not loaded, visible items first; it paints only the rows that meet the update
// region, and the keyboard scrolls it. Everything item-specific (bitmaps, titles, selection,
// group starts, sheets, loading) goes through virtual operations whose defaults show titles and
// placeholders only; a derived view connects them to its items and its loader.
//
// Owns its layout and groups; the item list is the owner's and must outlive the view. GUI thread
// only: the loader finishes thumbnails on its own thread (FinishImage) and hands them to the GUI
// thread, where BitmapCallback stores them. The loader is paused while the view changes its
// requests and for the whole of each paint.
class UIBitmaps : public wxScrolled<wxPanel>, public ThumbnailView, public BitmapView
{
public:
    static constexpr int ScrollUnitPixels = 10;
    static constexpr int TitleGap = 6; // between a bitmap and its title

    // `orientation`: wxHORIZONTAL (one row) or wxVERTICAL (rows wrap at the client width).
    UIBitmaps(wxWindow* parent, BitmapInfo* items, int id, int orientation,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~UIBitmaps() override;

    // --- Virtual operations of the grid (base behaviour in brackets) ---

    // [resets every group, the row height, relays out and repaints] Starts over with the same
    // groups.
    virtual void Reset(bool open);
    // [the item list's placeholder]
    wxBitmap GetBitmap(int index, bool side) override;
    // [the bitmap given]
    virtual wxBitmap GetSelectedBitmap(int index, const wxBitmap& bitmap);
    // [the item number from 1]
    virtual wxString GetBitmapTitle(int index);
    // [empty]
    virtual wxString GetBitmapMediaName(int index);
    // [0] Horizontal offset of an item's bitmap and title within its cell.
    virtual int GetXOff(int row, int index);
    virtual bool IsBitmapSelected(int index); // [false]
    // [nothing; false] Pauses the loader and waits until its current pass has ended.
    virtual bool PauseRequest();
    virtual void ResumeRequest(); // [nothing]
    // [nothing; false] Hands the loader the items to load; `reset` replaces earlier requests.
    virtual bool RequestBitmaps(const wxArrayInt& shown, const wxArrayInt& buffered, bool reset);
    bool GetDuplex() const override; // [false]
    // [nothing] After the horizontal offset changed, or a resize that needed no redraw.
    virtual void RefreshGroupHeaders();
    // [the placeholder] The bitmap drawn for an item; a view that loads images reads its
    // group's slot here.
    virtual wxBitmap GetBitmapFromGroup(int index);
    virtual bool IsGroupStart(int index); // [false]
    // [adds nothing: one group] Appends the first items of the groups.
    virtual void GetGroupStarts(std::vector<int>& starts);
    virtual void GetSheetInfo(std::vector<SheetInfo>& sheets); // [adds nothing]
    // [sets the layout's view mode and refreshes its sheets] The caller relays out.
    virtual void SetView(int view);
    // [nothing] Headers of the visible groups (first, last).
    virtual void DrawGroupHeaders(wxDC& dc, const wxSize& groups);
    virtual void DrawMediaName(wxDC& dc, const wxString& name, const wxPoint& at, int width,
                               int index);                    // [nothing]
    virtual void DrawBackground(wxDC& dc, const wxPoint& at); // [nothing]
    // [the window's background] Behind a row's titles.
    virtual wxColour GetRowBackgroundColor(int row);
    // [scrolls by steps, pages and to either end along the orientation]
    virtual void OnChar(wxKeyEvent& event);

    // --- ThumbnailView ---
    const BitmapInfo& GetBitmapInfo() const override { return *m_pBitmapInfo; }
    const LayoutInfo& GetLayoutInfo() const override { return *m_pLayout; }
    const UIInfo& GetUIInfo() const override { return m_uiInfo; }
    int GetClientWidth() const override { return m_uiInfo.m_szClient.x; }
    int GetClientHeight() const override { return m_uiInfo.m_szClient.y; }
    GroupList& GetGroups() override { return m_vGroups; }
    wxSize GetBitmapTitleSize(int index, int width) override;
    wxSize GetBitmapMediaNameSize(int index, int width) override;

    // --- BitmapView ---
    // Stores a loaded thumbnail (a null one: the placeholder, so the item is not requested
    // again while its slot stays in the window) and answers the client rectangle of its bitmap
    // and title, empty when it is not in the draw range.
    wxRect BitmapCallback(int index, const wxBitmap& bitmap, const SizeInfo& size) override;
    void RefreshBitmapRect(const wxRect& rect) override;

    // The metrics and the drawing state; the owner sets the bitmap height and the title font
    // and then calls UpdateRowHeight.
    UIInfo& GetMetrics() { return m_uiInfo; }
    DrawInfo& GetDrawState() { return m_drawInfo; }
    const DrawInfo& GetDrawState() const { return m_drawInfo; }

    void UpdateRowHeight();
    // Lays out (when asked), updates the virtual size, the offsets and the visible range, and
    // repaints when something changed; whether it did.
    bool UpdateView(bool relayout);
    // Reacts to a new client size; false when it is unchanged or there are no items.
    bool UpdateUISize(const wxSize& client);
    // Recomputes the visible range and, when it changed or when forced, the windows and
    // requests.
    bool UpdateDrawInfo(bool force);
    // Slides the visible groups' windows over their draw ranges and sends the requests.
    bool UpdateBuffer();
    // Reads the scroll positions in pixels; true when they changed.
    bool UpdateScrolls();
    void UpdateSizer();
    void LayoutBitmaps();
    void UpdateLayoutInfo();
    void UpdateSheetInfo();

    void ResetGroups(bool open);
    void CreateGroups(bool open);
    // Inserts before the group at `position`; -1 appends.
    void InsertGroup(std::unique_ptr<GroupInfo> group, int position);
    // Deletes the group when another remains.
    void DeleteGroup(int group);
    void DeleteGroups();
    void UpdateGroupsStartIndex(int group);
    // The group that holds the item; the last group for an item no group holds.
    int GetGroupFromIndex(int index) const;
    int GetDrawStartRow(int group) const;
    wxRect GetBitmapRect(int index) const;

    // The text shortened with "..." to the width, measured in the DC's font. Shortenings are
    // kept per font, width and text: a paint measures each title once.
    wxString GetDrawTitle(wxDC& dc, const wxString& text, int width) const;
    wxSize GetDrawTitleSize(const wxString& text, int width);

    void DrawBitmaps(wxDC& dc);
    void DrawGroup(wxDC& dc, int group, wxPoint& at, int& row);
    void DrawRow(wxDC& dc, const wxPoint& at, int row, int first, int count, int groupFirst,
                 const wxColour& colour, GroupInfo* group);

    // Scrolls by pixels along both axes, vertical first, through thumb-track events.
    using wxScrolled<wxPanel>::Scroll;
    void Scroll(const wxSize& delta);
    void ScrollDir(int delta, int current, int orientation);

protected:
    BitmapInfo& Items() { return *m_pBitmapInfo; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCharEvent(wxKeyEvent& event) { OnChar(event); }
    bool IsVertical() const;
    // Draws the blank side of a one-page sheet, if it has one, and answers the space before the
    // item's bitmap and the room a blank back takes before it.
    void DrawSheetPlaceholder(wxDC& dc, int index, int row, GroupInfo* group, int x, int y,
                              int xoff, int& space, int& extra);

    DrawInfo m_drawInfo;
    UIInfo m_uiInfo;
    std::unique_ptr<LayoutInfo> m_pLayout;
    BitmapInfo* m_pBitmapInfo; // not owned
    GroupList m_vGroups;       // at least one
    bool m_bUpdating = false;  // UpdateView is changing the sizer: its size events pass
    mutable std::map<std::pair<int, wxString>, wxString> m_titles; // shortened, by width, text
    mutable wxFont m_titlesFont;                                   // the font of m_titles
};
