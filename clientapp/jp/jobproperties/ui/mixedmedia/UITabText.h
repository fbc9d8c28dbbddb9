#pragma once

#include "CStdString.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/panel.h>

class CNTextCtrl;
class wxCheckBox;

// One row panel of the tab-text table: the page field with its "Before" box, the tab text field
// and the text attributes it shows. The table keeps a few of these and binds them to its records
// while scrolling; the table paints the row's tab picture and attribute column
// (JPUITabText::DrawTabTextUI) and receives its clicks. A child of the table's rows panel.
// GUI thread only.
class UITabText : public wxPanel
{
public:
    explicit UITabText(wxWindow* rowsPanel);

    // Places the controls for the column widths (page, tab text, text attributes).
    void ReSize(const wxArrayInt& widths);
    // The attributes only while the row shows them.
    void SetSettings(int tabNumber, const CStdStr<wchar_t>& page, bool before,
                     const CStdStr<wchar_t>& text, const CStdStr<wchar_t>& font,
                     const CStdStr<wchar_t>& size, int rotation, int alignment);
    void GetSettings(int& tabNumber, CStdStr<wchar_t>& page, bool& before,
                     CStdStr<wchar_t>& text, CStdStr<wchar_t>& font, CStdStr<wchar_t>& size,
                     int& rotation, int& alignment) const;
    void SetTextAttr(const CStdStr<wchar_t>& font, const CStdStr<wchar_t>& size, int rotation,
                     int alignment);
    void GetTextAttr(CStdStr<wchar_t>& font, CStdStr<wchar_t>& size, int& rotation,
                     int& alignment) const;
    // The wider of font and size in the panel's font.
    void SetMaxWidth();

    int GetTabNumber() const { return m_nTabNumber; }
    CNTextCtrl* GetPageField() const { return m_pPage; }
    CNTextCtrl* GetTextField() const { return m_pText; }
    wxCheckBox* GetBeforeBox() const { return m_pBefore; }
    const wxString& GetFontName() const { return m_font; }
    const wxString& GetFontSize() const { return m_size; }
    int GetRotation() const { return m_nRotation; }
    int GetAlignment() const { return m_nAlignment; }
    int GetValueWidth() const { return m_nValueWidth; }
    int GetLineHeight() const { return m_nLineHeight; }
    bool IsShowAttributes() const { return m_bShowAttributes; }
    void SetShowAttributes(bool show) { m_bShowAttributes = show; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLButtonDown(wxMouseEvent& event);
    void OnDClick(wxMouseEvent& event);
    static void SetFieldText(CNTextCtrl* field, const CStdStr<wchar_t>& text);
    // The table: the rows panel's parent; null before the panel is placed.
    wxWindow* Table() const;

    int m_nTabNumber = 1;
    wxCheckBox* m_pBefore = nullptr; // children of the panel
    CNTextCtrl* m_pPage = nullptr;
    CNTextCtrl* m_pText = nullptr;
    wxString m_font;
    wxString m_size;
    int m_nRotation = 0;
    int m_nAlignment = 1;
    int m_nValueWidth = 0;
    int m_nLineHeight = 0;
    bool m_bShowAttributes = true;
};
