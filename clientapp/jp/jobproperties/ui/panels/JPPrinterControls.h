#pragma once

#include "JPGroupControls.h"

#include <wx/bitmap.h>
#include <wx/colour.h>

class wxDC;
class wxFlexGridSizer;
class wxStaticBoxSizer;

// The printer status panel's contents: a "Paper" box with one row per tray (name, paper, a
// drawn tray with sheets by level, the level) and a "Toner" box with one drawn cartridge and its
// level per toner. The rows and columns are made once from what the server reports at build
// time (toners then not available get no column); GetUpdate reads both lists again and rewrites
// the texts and pictures in place. GUI thread only.
class JPPrinterControls : public JPGroupControls
{
public:
    JPPrinterControls(long session, wxWindow* parent, const KeyValue& group);
    ~JPPrinterControls() override;

    void AddGroupControls() override;
    // Reads the trays, then the toners; a list that cannot be read leaves its box as it was.
    void GetUpdate();

    // Tray pictures are 41 x 24 pixels, toner pictures 16 x 80.
    wxBitmap CreateTrayBitmap(int32_t level) const;
    wxBitmap CreateTonerBitmap(wchar_t colorant, int32_t level);
    // Cyan, magenta, yellow, black and "L" light grey; black for any other letter.
    static wxColour GetTonerUIPaintColour(wchar_t colorant);

    // Four cells per tray; toner pictures in the first row, their levels in the second.
    wxFlexGridSizer* GetTrayGrid() const { return m_trayGrid; }
    wxFlexGridSizer* GetTonerGrid() const { return m_tonerGrid; }
    int GetTonerCount() const { return m_tonerCount; }

private:
    wxStaticBoxSizer* CreateBoxSizer(const wxString& title, int orientation);
    wxStaticBoxSizer* CreatePaperUI();
    wxStaticBoxSizer* CreateTonerUI();
    void UpdateTrays();
    void UpdateTrayPaperUI(int index, const wxString& paper);
    void UpdateTrayPaperLevelUI(int index, int32_t level, bool ready);
    void UpdateToners();
    void UpdateTonerUIs(int column, wchar_t colorant, int32_t level);
    // The window in the grid's cell; null past the cells built.
    static wxWindow* CellWindow(wxFlexGridSizer* grid, int cell);
    static void DrawDiamond(wxDC& dc, const wxPoint& at, const wxSize& size, const wxColour& fill);

    wxFlexGridSizer* m_trayGrid = nullptr;  // in the sizer tree
    wxFlexGridSizer* m_tonerGrid = nullptr; // in the sizer tree
    int m_tonerCount = 0;                   // toners not negative at build time
};
