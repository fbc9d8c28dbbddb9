/*
 * Builds the tray and toner display and refreshes it from what the session's server reports.
 * AddGroupControls makes both boxes with placeholder contents, and GetUpdate then reads the server
 * again and overwrites labels and pictures in the two grids. Cells are found by position alone, so
 * the order in which the build methods add windows must match the offsets the update methods use.
 * The pictures are drawn in memory, with sheet counts and fill heights taken from PrinterLevels.
 */
#include "JPPrinterControls.h"

#include "PrinterLevels.h"

#include "JPCtrlData.h"
#include "JPServer.h"
#include "JPUISession.h"
#include "UIBase.h"
#include "UILanguageManager.h"
#include "UITrayInfo.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <vector>

namespace {

constexpr int TrayCells = 4;
constexpr int TrayWidth = 41;
constexpr int TrayHeight = 24;
constexpr int TonerWidth = 16;
constexpr int TonerHeight = 80;
const wxColour TrayOutline(210, 210, 210);
const char* const LevelPlaceholder = "       ";
const char* const FullLevel = "100%";

// Null when the session is not found; the callers check the session's own server pointer through
// the same test.
const JPServer* ServerOf(long session)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    return owner != nullptr ? owner->GetServer() : nullptr;
}

bool ReadTrays(long session, std::vector<UITrayInfo>& trays)
{
    const JPServer* server = ServerOf(session);
    return server != nullptr && server->GetPaperTrayInfo(trays);
}

bool ReadToners(long session, CStdStr<wchar_t>& colorants, std::vector<int32_t>& levels)
{
    const JPServer* server = ServerOf(session);
    if (server == nullptr || !server->GetTonerInfo(colorants, levels))
        return false;
    // One level per colorant letter, so that an index is valid in both lists. Letters "CMYK" with
    // levels 80 and 60 give 80, 60, -1, -1, and a -1 counts as not available.
    levels.resize(colorants.length(), -1);
    return true;
}

} // namespace

JPPrinterControls::JPPrinterControls(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupControls(session, parent, group, 0)
{}

JPPrinterControls::~JPPrinterControls() = default;

void JPPrinterControls::AddGroupControls()
{
    std::vector<wxBoxSizer*> columns;
    // Two columns are asked for but only the first is filled, so the boxes stand one above the
    // other.
    CreateSizers(columns, 2);
    wxStaticBoxSizer* paper = CreatePaperUI();
    wxStaticBoxSizer* toner = CreateTonerUI();
    columns[0]->Add(paper, 0, wxBOTTOM, 10);
    columns[0]->Add(toner, 0);
    // The real texts go in before the widths are matched, since a paper name can be wider than its
    // "?" placeholder.
    GetUpdate();
    SetSameWidth(paper, toner);
}

void JPPrinterControls::GetUpdate()
{
    UpdateTrays();
    UpdateToners();
}

wxStaticBoxSizer* JPPrinterControls::CreateBoxSizer(const wxString& title, int orientation)
{
    auto* box = new wxStaticBox(this, wxID_ANY, UILanguageManager::Localize1(title),
                                wxDefaultPosition, wxDefaultSize, 0);
    return new wxStaticBoxSizer(box, orientation);
}

wxStaticBoxSizer* JPPrinterControls::CreatePaperUI()
{
    wxStaticBoxSizer* box = CreateBoxSizer("Paper", wxHORIZONTAL);
    // Four columns with gaps of 6 pixels down and 10 across; rows appear as cells are added.
    m_trayGrid = new wxFlexGridSizer(TrayCells, 6, 10);
    box->Add(m_trayGrid, 0, wxLEFT | wxRIGHT, 10);
    std::vector<UITrayInfo> trays;
    if (!ReadTrays(m_nSession, trays)) {
        // The grid then has a single cell. A later update that succeeds finds no cells 1 to 3, so
        // this text stays.
        m_trayGrid->Add(UIBase::CreateStaticUI(this, UILanguageManager::Localize1("n/a"), false), 0,
                        wxALIGN_CENTER);
        return box;
    }
    // The order name, paper, picture, level gives the offsets 0 to 3 within a row. The second tray
    // starts at cell 4, with its picture in cell 6 and its level in cell 7.
    for (const UITrayInfo& tray : trays) {
        m_trayGrid->Add(UIBase::CreateStaticUI(this, wxString(tray.strTrayName) + ", ", false));
        m_trayGrid->Add(UIBase::CreateStaticUI(this, "?", false), 0, wxRIGHT, 10);
        m_trayGrid->Add(new wxStaticBitmap(this, wxID_ANY, CreateTrayBitmap(-1)), 0, wxRIGHT, 10);
        m_trayGrid->Add(UIBase::CreateStaticUI(this, LevelPlaceholder, false), 0, wxRIGHT, 10);
    }
    return box;
}

wxStaticBoxSizer* JPPrinterControls::CreateTonerUI()
{
    CStdStr<wchar_t> colorants;
    std::vector<int32_t> levels;
    const bool read = ReadToners(m_nSession, colorants, levels);
    // The number of available toners must be known before the grid is made, because it is the
    // column count.
    int shown = 0;
    for (const int32_t level : levels)
        shown += level >= 0 ? 1 : 0;
    wxStaticBoxSizer* box = CreateBoxSizer("Toner", wxVERTICAL);
    m_tonerGrid = new wxFlexGridSizer(2, read ? shown : 1, 4, 6);
    box->Add(m_tonerGrid, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, 10);
    if (!read) {
        m_tonerGrid->Add(UIBase::CreateStaticUI(this, UILanguageManager::Localize1("n/a"), false),
                         0, wxALIGN_CENTER);
        return box;
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] < 0)
            continue;
        // Also the distance from a picture's cell to its level's cell, which UpdateTonerUIs relies
        // on.
        ++m_tonerCount;
        m_tonerGrid->Add(new wxStaticBitmap(this, wxID_ANY, CreateTonerBitmap(colorants[i], -1)));
    }
    // The grid fills row by row, so the labels follow after the last picture: four toners have
    // pictures in cells 0 to 3 and levels in 4 to 7.
    for (int column = 0; column < m_tonerCount; ++column)
        m_tonerGrid->Add(UIBase::CreateStaticUI(this, FullLevel, false));
    return box;
}

void JPPrinterControls::UpdateTrays()
{
    std::vector<UITrayInfo> trays;
    if (m_trayGrid == nullptr || !ReadTrays(m_nSession, trays))
        return;
    // Trays beyond the rows built find no cells and are skipped; rows beyond the trays now
    // reported keep their last contents. Tray names are not rewritten.
    for (std::size_t i = 0; i < trays.size(); ++i) {
        const int index = TrayCells * static_cast<int>(i);
        UpdateTrayPaperUI(index, wxString(trays[i].strMediaName));
        UpdateTrayPaperLevelUI(index, trays[i].nLevel, trays[i].bBypass);
    }
}

void JPPrinterControls::UpdateTrayPaperUI(int index, const wxString& paper)
{
    if (auto* label = dynamic_cast<wxStaticText*>(CellWindow(m_trayGrid, index + 1)))
        label->SetLabel(paper);
}

void JPPrinterControls::UpdateTrayPaperLevelUI(int index, int32_t level, bool ready)
{
    auto* label = dynamic_cast<wxStaticText*>(CellWindow(m_trayGrid, index + 3));
    auto* picture = dynamic_cast<wxStaticBitmap*>(CellWindow(m_trayGrid, index + 2));
    // Both cells must be there before either changes, so that text and picture do not disagree.
    if (label == nullptr || picture == nullptr)
        return;
    const PrinterLevels::TrayView view = PrinterLevels::GetTrayView(level, ready);
    label->SetLabel(view.text);
    // Set every time, so that a refilled tray loses the warning colour.
    label->SetForegroundColour(view.isEmptyWarning ? *wxRED : GetForegroundColour());
    // Draws the level chosen by GetTrayView, which need not be the reported one.
    picture->SetBitmap(CreateTrayBitmap(view.drawnLevel));
}

void JPPrinterControls::UpdateToners()
{
    CStdStr<wchar_t> colorants;
    std::vector<int32_t> levels;
    if (m_tonerGrid == nullptr || !ReadToners(m_nSession, colorants, levels))
        return;
    // Counts available toners only, as the build did, so it falls behind the index after a gap:
    // levels 50, -1, 30 go to columns 0 and 1. A column belongs to a position, which is why the
    // letter is passed along and redrawn.
    int column = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] >= 0)
            UpdateTonerUIs(column++, colorants[i], levels[i]);
    }
}

void JPPrinterControls::UpdateTonerUIs(int column, wchar_t colorant, int32_t level)
{
    // Toners beyond the columns built are dropped. With four columns, column 4 would point at cell
    // 4, the first level label.
    if (column >= m_tonerCount)
        return;
    if (auto* picture = dynamic_cast<wxStaticBitmap*>(CellWindow(m_tonerGrid, column)))
        picture->SetBitmap(CreateTonerBitmap(colorant, level));
    auto* label = dynamic_cast<wxStaticText*>(CellWindow(m_tonerGrid, column + m_tonerCount));
    if (label == nullptr)
        return;
    // Padded to the width of a full level, so that the columns keep their places.
    wxClientDC dc(label);
    // Measured in the label's own font, as widths in another font would not fit it.
    dc.SetFont(label->GetFont());
    wxString text = PrinterLevels::GetTextFromLevel(level);
    wxArrayString texts;
    texts.Add(text);
    texts.Add(FullLevel);
    const int widest = UIBase::GetStringsMaxWidth(dc, texts);
    if (!text.empty())
        UIBase::SetStringWidth(dc, text, widest);
    label->SetLabel(text);
}

wxWindow* JPPrinterControls::CellWindow(wxFlexGridSizer* grid, int cell)
{
    // The grid must not be asked for an item past its end. An item that holds a sizer or a spacer
    // also yields null.
    if (grid == nullptr || cell < 0 || static_cast<std::size_t>(cell) >= grid->GetItemCount())
        return nullptr;
    return grid->GetItem(static_cast<std::size_t>(cell))->GetWindow();
}

wxBitmap JPPrinterControls::CreateTrayBitmap(int32_t level) const
{
    wxBitmap bitmap(TrayWidth, TrayHeight);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxPen outline(TrayOutline, 1);
    const wxSize sheet(31, 9);
    dc.SetPen(outline);
    DrawDiamond(dc, wxPoint(9, 12), sheet, wxNullColour);
    // The rear edge comes before the sheets, which then cover its lower part.
    dc.DrawLine(9, 0, 9, 12);
    const int sheets = PrinterLevels::SheetCount(level);
    dc.SetPen(*wxBLACK_PEN);
    // Painted from the bottom up, 3 pixels apart, so that each sheet overlaps the one below: four
    // sheets have their upper edges at y 12, 9, 6 and 3.
    for (int i = 0; i < sheets; ++i)
        DrawDiamond(dc, wxPoint(9, 12 - 3 * i), sheet, *wxWHITE);
    dc.SetPen(outline);
    // The upper rim is left out for a stack of four sheets.
    if (sheets != 4)
        DrawDiamond(dc, wxPoint(9, 0), sheet, wxNullColour);
    // The remaining upright edges join the rim's corners to the base and are drawn last, over the
    // sheets.
    dc.DrawLine(40, 0, 40, 12);
    dc.DrawLine(0, 9, 0, 21);
    dc.DrawLine(31, 9, 31, 21);
    // A bitmap has to be released from the memory DC before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxBitmap JPPrinterControls::CreateTonerBitmap(wchar_t colorant, int32_t level)
{
    wxBitmap bitmap(TonerWidth, TonerHeight);
    wxMemoryDC dc(bitmap);
    const wxColour background = GetBackgroundColour();
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetFont(UIBase::GetUIFont(this));
    dc.DrawText(wxString(colorant), 4, 0);
    // The corners stay within the 16 x 80 picture, below the letter, with the raised neck at the
    // right.
    const wxPoint body[] = {{0, 20}, {8, 20}, {12, 16}, {15, 16}, {15, 79}, {0, 79}};
    dc.SetBrush(wxBrush(background));
    dc.DrawPolygon(WXSIZEOF(body), body, 0, 0, wxODDEVEN_RULE);
    if (level < 0)
        dc.DrawText("?", 6, 40);
    dc.SetPen(wxPen(background, 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(2, 24, 12, 54);
    const wxColour paint = GetTonerUIPaintColour(colorant);
    dc.SetPen(wxPen(paint));
    dc.SetBrush(wxBrush(paint));
    // The dot shows the toner's colour even when there is no fill.
    dc.DrawEllipse(2, 16, 4, 4);
    // A negative top means no fill. Otherwise the height is chosen so that the lowest row is 77 at
    // any level: a top of 51 gives 27 rows, 51 to 77.
    const int top = PrinterLevels::TonerFillTop(level);
    if (top >= 0)
        dc.DrawRectangle(2, top, 12, 78 - top);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxColour JPPrinterControls::GetTonerUIPaintColour(wchar_t colorant)
{
    // The comparison is case-sensitive, so a lower-case letter comes out black.
    switch (colorant) {
    case L'C':
        return wxColour(0, 255, 255);
    case L'M':
        return wxColour(255, 0, 255);
    case L'Y':
        return wxColour(255, 255, 0);
    case L'L':
        return wxColour(231, 229, 228);
    default:
        return *wxBLACK;
    }
}

void JPPrinterControls::DrawDiamond(wxDC& dc, const wxPoint& at, const wxSize& size,
                                    const wxColour& fill)
{
    // The lower edge is shifted left by the height, so at.x must be at least size.y to stay in the
    // picture. From (9, 12) with size 31 x 9 the corners are (9, 12), (40, 12), (31, 21) and (0,
    // 21).
    const wxPoint corners[] = {{at.x, at.y},
                               {at.x + size.x, at.y},
                               {at.x + size.x - size.y, at.y + size.y},
                               {at.x - size.y, at.y + size.y}};
    // An invalid colour such as wxNullColour asks for the outline alone, drawn with the caller's
    // pen.
    dc.SetBrush(fill.IsOk() ? wxBrush(fill) : *wxTRANSPARENT_BRUSH);
    dc.DrawPolygon(WXSIZEOF(corners), corners, 0, 0, wxODDEVEN_RULE);
}
