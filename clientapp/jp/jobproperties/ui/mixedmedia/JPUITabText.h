#pragma once

#include "TabTextRecords.h"
#include "UIContainer.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dynarray.h>

#include <vector>

class CNListCtrl;
class JPDlgPopup;
class JPTabPresets;
class UIScroll;
class UITabText;
class wxControl;
class wxPanel;

// The tab-text table of the tab dialog: a column header (page or sheet, tab text, text
// attributes), the row records and a small pool of row panels that show the records in view.
// Scrolling rebinds the panels to other records and moves them, so a table of 99 tabs holds
// only as many panels as fit in its height plus one. A click on an attribute line of a row
// opens a popup chooser for that attribute. The records, bitmaps and string lists are the
// table's own; header, rows panel and row panels are child windows. The painting of a row is
// in JPUITabTextPaint.cpp. GUI thread only.
class JPUITabText : public UIContainer
{
public:
    enum Attribute
    {
        FontAttr = 0,
        SizeAttr = 1,
        RotationAttr = 2,
        AlignmentAttr = 3,
    };

    JPUITabText(long session, wxWindow* parent, const wxArrayString& titles, int rowsHeight,
                long style);

    // --- Rows ---

    void CreateTabText(int tabIndex, int page, const CStdStr<wchar_t>& text,
                       const std::vector<KeyValue>& settings, bool showAttributes, bool before);
    int GetCount() const { return m_records.Count(); }
    void InitSize();
    void ResizeChildren();
    void SetUIStart(int record);
    void MakeVisible(int record);
    void PositionUIs(int pixels);
    int IndexToScrollPos(int record);
    // The rows' view: the table's height below the header, less a horizontal scroll bar.
    int GetUIHeight();
    // The row height of the panels; 0 before the first panel exists.
    int GetTabTextUIHeight() const;
    void UpdateScrollWin(int width, int total);
    void CreateUI(wxWindow* rowsPanel);

    // --- Binding panels and records ---

    void SetUISettings(int panel, int record);
    void GetUISettings(int panel, int record);
    // Rebinds every panel to its record and repaints it.
    void UpdateUISettings();
    // Lets the panels store their edits into the records they show from `oldFirst` on, then
    // binds them from `newFirst` on; nothing when both are the same.
    void UpdateUISettings(int newFirst, int oldFirst);
    // The shown panels store their edits.
    void StoreShownEdits();

    // --- Cuts and attributes ---

    // The shown panels keep their edits; the records are renumbered and shown again.
    void SetNumCuts(int cuts);
    int GetNumCuts() const { return m_records.GetNumCuts(); }
    void SetSameTextAttribute(bool same);
    bool HaveSameTextAttr() const { return m_records.HaveSame(); }
    void SetAllTextAttr(const CStdStr<wchar_t>& font, const CStdStr<wchar_t>& size, int rotation,
                        int alignment);
    void SetAllTextAttr(const std::vector<KeyValue>& settings);
    static void GetTextAttrKeys(std::vector<CStdStr<wchar_t>>& keys);
    void SetTabTextAttrUINames();
    wxString GetUIName(int attribute) const;

    // --- Editing an attribute ---

    void OnLButtonDown(wxMouseEvent& event);
    void PopUpEdit(UITabText* row, int attribute, const wxPoint& at);
    void CreatePopupUI(int attribute, JPDlgPopup* popup);
    void EndPopup(int result, JPDlgPopup* popup);
    int GetTextAttrSelection(UITabText* row, int attribute) const;
    void SetTextAttrSelection(UITabText* row, int attribute, int choice);

    // --- Output and checks ---

    void GetTextAttrSettings(int record, std::vector<KeyValue>& out);
    void GetSetting(int record, std::vector<KeyValue>& settings, CStdStr<wchar_t>& range,
                    bool& before);
    // False after the "Invalid Page Number." message, with the first bad record.
    bool ValidateSetting(int& badRecord);
    // The same; the bad record is brought into view and its page field returned.
    bool ValidateSetting(wxControl** badControl);
    // The page field of the panel that shows the record; null when none does.
    wxControl* GetPageField(int record) const;

    // --- Columns ---

    void CreateListCtrl(int id, const wxArrayString& titles, int defaultWidth, long style);
    void GetColumnWidth(wxArrayInt& widths) const;
    bool UpdateColumnWidth();
    static int TotalCols(const wxArrayInt& widths);
    void UpdateHeaderSize(wxCommandEvent& event);
    void OnScroll(wxScrollWinEvent& event);

    // --- Painting (JPUITabTextPaint.cpp) ---

    // Paints the row panel, which asks for it on each of its paint events.
    void DrawTabTextUI(wxDC& dc, UITabText* row);
    void DrawTabText(wxDC& dc, int rowHeight, int tabNumber);
    void DrawTabTextAttributes(wxDC& dc, UITabText* row);
    void DrawArrows(wxDC& dc, int x);
    void DrawTextRotText(wxDC& dc, int x, int y, int rotation);
    wxBitmap GetTextRotationBitmap(int rotation);
    int GetArrowXPos(UITabText* row) const;
    const wxBitmap& GetTextAlignmentBitmap(int alignment) const;
    const wxBitmap& GetPreviewBitmap(UITabText* row) const;

    // --- State the dialog and tests read ---

    const TabTextRecords& GetRecords() const { return m_records; }
    const std::vector<UITabText*>& GetPanels() const { return m_panels; }
    int GetFirstShown() const { return m_nFirstShown; }
    CNListCtrl* GetHeader() const { return m_pHeader; }
    wxPanel* GetRowsPanel() const { return m_pRowsPanel; }
    int GetLabelWidth() const { return m_nLabelWidth; }

    wxArrayString m_fontNames; // offered fonts and sizes, filled by the dialog
    wxArrayString m_fontSizes;
    UIScroll* m_pScroll = nullptr;        // set by the container; a sibling window
    JPTabPresets* m_pPresets = nullptr;   // not owned: the dialog's chooser, null without one

private:
    bool IsRecordShown(int record) const;
    int PanelOf(int record) const;
    void LoadBitmaps();
    bool HasHorizontalBar();

    long m_nSession;
    TabTextRecords m_records;
    CNListCtrl* m_pHeader = nullptr;
    wxArrayInt m_columnWidths;
    int m_nLabelWidth = 0;
    wxArrayString m_labels;
    std::vector<wxBitmap> m_alignBitmaps;
    std::vector<wxBitmap> m_previewBitmaps;
    UITabText* m_pEditedRow = nullptr;
    int m_nEditedAttr = FontAttr;
    wxPanel* m_pRowsPanel = nullptr;
    std::vector<UITabText*> m_panels; // children of the rows panel, in display order
    int m_nFirstShown = 0;
    int m_nRowsHeight;
};
