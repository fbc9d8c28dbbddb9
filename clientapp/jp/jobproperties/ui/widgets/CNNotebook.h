#pragma once

#include "CNNotebookBase.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/image.h>

class CNNotebookSpinBtn;
class wxDC;

// Tab types: 0 and 2 draw the strip and the selected tab from built-in images, 1 (the
// job-properties window's navigation bar) draws open tabs with the icon above the label.
enum T_CNNotebookType : int
{
    CNNotebookImageTabs = 0,
    CNNotebookIconTabs = 1,
    CNNotebookDocumentTabs = 2,
};

// The owner-drawn tab control of the job-properties window. It keeps the pages (child windows)
// and per page a label, an image-list index, a tab length and a hot key; lays the tabs out
// along one side, scrolls them with small arrows when they do not all fit, and selects pages by
// mouse, keyboard and hot key. Around every selection it sends
// CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGED, then CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGING, then switches
// the page unless the second was vetoed (so a veto leaves the old page after "changed"; the
// window switches its own panels on "changed"). Painting is in CNNotebookPaint.cpp.
//
// Pages are added without layout: the visible tabs and the arrows follow the next size change
// or Relayout. Out-of-range indices answer false, -1, null or an empty text. GUI thread only.
class CNNotebook : public CNNotebookBase
{
public:
    CNNotebook() = default;
    // Style wxTAB_TRAVERSAL | wxNO_BORDER; false when the window cannot be made.
    bool Create(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                T_CNNotebookType type, const wxString& name = "CNNotebook");

    // --- Pages ---
    // False for n above the page count. The label loses its "&" markers; selects the page with
    // `select`, else hides it.
    bool InsertPage(size_t n, wxWindow* page, const wxString& label, bool select = false,
                    int image = NO_IMAGE) override;
    bool DeleteAllPages() override;
    bool SetPageText(size_t n, const wxString& label) override;
    wxString GetPageText(size_t n) const override;
    int GetPageImage(size_t n) const override;
    bool SetPageImage(size_t n, int image) override;
    // The key code (0 none) that selects the page with Alt held (ProcessHotKey).
    void SetHotKey(size_t n, int keyCode);
    // Selects the first page of that hot key and takes the focus; false when none has it.
    bool ProcessHotKey(int keyCode);

    // --- Selection ---
    // Sends "changed", then SelectPage (n, false); the old selection. Nothing for the selected
    // page or an index outside the pages.
    int SetSelection(size_t n) override;
    // Switches without notices.
    int ChangeSelection(size_t n) override;
    // Sends "changing"; unless vetoed, switches to page n. The old selection; -1 for n outside
    // the pages. With `force` also for the selected page.
    virtual int SelectPage(size_t n, bool force);
    int GetSelection() const override { return m_nSelection; }

    // --- Geometry (client coordinates) ---
    void SetPadding(const wxSize& padding) override;
    // With wxNB_FIXEDWIDTH: every tab's length and the strip's thickness.
    void SetTabSize(const wxSize& size) override;
    void SetPageSize(const wxSize& size) override;
    wxSize CalcSizeFromPage(const wxSize& pageSize) const override;
    wxSize GetSizeForPage(const wxSize& pageSize) const;
    // Flags (when given) wxNB_HITTEST_ONITEM over a visible tab, else wxNB_HITTEST_NOWHERE.
    int HitTest(const wxPoint& point, long* flags = nullptr) const override;
    wxRect GetAllTabsRect() const;
    wxRect GetTabsPart() const { return GetAllTabsRect(); }
    wxRect GetPagePart() const;
    wxRect GetTabRect(size_t n) const;
    // Width x height of tab n: across x along the strip (swapped for vertical strips).
    void GetTabSize(size_t n, int* width, int* height) const;
    wxSize CalcTabSize(size_t n) const;
    int GetTabHeight() const { return m_nTabHeight; }
    int GetType() const { return m_nType; }
    bool IsVertical() const;
    int GetTabOrientation() const;

    // --- Scrolling ---
    // Tab `first` becomes the first visible.
    void ScrollTo(size_t first);
    // Tab n becomes the last visible, as many before it shown as fit.
    void ScrollLastTo(size_t n);
    // From the arrows: 1 forward, 0 back, one tab.
    void SetSpin(int position);
    void Relayout();
    bool HasSpinBtn() const;
    wxWindow* GetSpinButton() const;
    unsigned GetFirstVisible() const { return m_nFirstVisible; }
    unsigned GetLastVisible() const { return m_nLastVisible; }
    unsigned GetEndVisible() const { return m_nEndVisible; }
    int GetScrollOffset() const { return m_nScrollOffset; }

    // --- Focus ---
    bool AcceptsFocus() const override { return true; }
    void SetFocus() override;
    // Moves the keyboard tab one step, scrolling it into view.
    void SetNextFocus(bool forward);
    // SetNextFocus, then selects the next (or previous) page.
    void SelectNextFocus(bool forward);
    int GetFocusTab() const { return m_nFocusTab; }
    // Whether the tab row holds the keyboard focus.
    bool HasTabFocus() const { return m_bHasFocus; }
    int GetHotTab() const { return m_nHotTab; }
    bool IsPageVisible() const;

    void RefreshTab(size_t n, bool eraseBackground = true);
    void RefreshCurrent();
    void RefreshAllTabs();
    // The sum over the tabs of padding x plus length.
    int GetWidth() const;

protected:
    wxWindow* DoRemovePage(size_t n) override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    void DoMoveWindow(int x, int y, int width, int height) override;
    wxSize DoGetBestSize() const override;
    // The largest best size of the pages (100 x 100 without pages) with the strip, and along the
    // strip the length of all tabs, so that none hides behind the arrows.
    virtual wxSize DoGetBestClientSize() const override;

private:
    void Init();
    void LoadTypeImages();
    int TabLength(size_t n) const;
    int LengthBefore(size_t n) const;
    int SpinLength() const;
    void CalcLastVisibleTab();
    void UpdateSpinBtn();
    void ShowSpinBtn();
    void PositionSpinBtn();
    void ResizeTab(size_t n);
    void ShowPage(size_t n);
    void SendPageEvent(wxEventType type, int selection, int oldSelection, bool* allowed);

    void OnChar(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnSize(wxSizeEvent& event);
    // CNNotebookPaint.cpp
    void OnPaint(wxPaintEvent& event);
    void DoDrawTab(wxDC& dc, const wxRect& rect, size_t n);
    void DrawIconTab(wxDC& dc, const wxRect& rect, size_t n);
    void DrawImageTab(wxDC& dc, const wxRect& rect, size_t n);
    wxRect GetTextRect(const wxRect& tab, size_t n) const;
    // Whether page n shows an image of the notebook's images (a list or bundles).
    bool HasTabImage(size_t n) const;
    // Draws page n's image with its top left at `at`, at its logical size.
    void DrawTabImage(wxDC& dc, size_t n, const wxPoint& at) const;

    wxArrayString m_arrTexts;
    int m_nSelection = -1;
    int m_nFocusTab = -1;
    int m_nHotTab = -1;
    CNNotebookSpinBtn* m_pSpinBtn = nullptr; // child window
    int m_nScrollOffset = 0;
    unsigned m_nFirstVisible = 0;
    unsigned m_nEndVisible = 0;
    unsigned m_nLastVisible = 0;
    int m_nTabHeight = 0;
    int m_nFixedTabWidth = 0;
    wxArrayInt m_arrTabWidths;
    wxArrayInt m_arrImages;
    wxArrayInt m_arrHotKeys;
    wxSize m_szPadding;
    bool m_bHasFocus = false;
    T_CNNotebookType m_nType = CNNotebookIconTabs;
    wxImage m_imgStrip;
    wxImage m_imgSelected;
};
