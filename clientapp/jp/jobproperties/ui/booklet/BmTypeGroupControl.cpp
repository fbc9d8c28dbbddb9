/*
 * Builds a grid of picture buttons from the type control's table and keeps their selected look in
 * step with the job's setting. The grid position is the shared index: it finds the button in
 * m_buttons, the option key in the type control and, doubled, the picture pair. Pictures are
 * composed per scale in stages: the source on a white canvas, then the caption below it, then the
 * selected frame. A click goes from button to position to key; the look changes after the write
 * has succeeded. The base's type control has to be set before CreateUIs, which otherwise builds
 * nothing.
 */
#include "BmTypeGroupControl.h"

#include "BookletPagePictures.h"
#include "JPUIBMMaker.h"

#include "CNBitmapButton.h"

#include "JPCtrlData.h"
#include "JPIconStore.h"
#include "JPPictureCache.h"
#include "TextFitter.h"
#include "UILanguageManager.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int PictureOffset = 4; // picture indexes count from the first type picture
// Halved as an integer when the picture is placed: 2 pixels are left above and to the left, 3
// below and to the right.
constexpr int CanvasExtra = 5;
constexpr int CaptionGap = 2;    // between the picture's own band and the first line
constexpr int CaptionMargin = 6; // left and right of the lines, inside the selected frame
constexpr int LinesBottom = 5;
constexpr int CaptionPointsLess = 2;
constexpr int GridGap = 4;
constexpr int FrameInset = 3; // the selected frame's place on the canvas, as the picture has it

} // namespace

BmTypeGroupControl::BmTypeGroupControl(long session, wxWindow* parent,
                                       const CStdStr<wchar_t>& subtitle)
    : BmGroupControlBase(session, parent, subtitle, *wxWHITE)
{
    SetPageTitle(UILanguageManager::Localize1("Booklet Type").ToStdWstring());
    // Button events travel up from the child windows, so one handler on the page serves the whole
    // grid and OnButton has to find out which button was meant.
    Bind(wxEVT_BUTTON, &BmTypeGroupControl::OnButton, this);
}

// --- Building ---

void BmTypeGroupControl::CreateUIs(long)
{
    if (m_typeControl == nullptr)
        return;
    std::vector<CStdStr<wchar_t>> types;
    std::vector<CStdStr<wchar_t>> bindings;
    m_typeControl->GetTypeTable().GetTypeAndBindingNames(types, bindings, /*withKeys=*/true);
    wxSizer* grid = CreateButtons(types, bindings);
    GetSizer()->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 10);
}

wxSizer* BmTypeGroupControl::CreateButtons(const std::vector<CStdStr<wchar_t>>& types,
                                           const std::vector<CStdStr<wchar_t>>& bindings)
{
    // A wxGridSizer fills row by row in the order of the Add calls, so the cells have to be added
    // in row-major order.
    auto* grid = new wxGridSizer(BookletPagePictures::GridColumns, GridGap, GridGap);
    for (int cell : BookletPagePictures::TypeGridCells(types, bindings)) {
        if (cell < 0) {
            // The spacer holds the place in the grid and the null entry holds it in the list.
            // Without both, later buttons would move a column or answer to the wrong index.
            grid->AddSpacer(0);
            m_buttons.push_back(nullptr);
            continue;
        }
        // With three columns, cell 4 is row 1, column 1: it takes the second type and the second
        // binding, and pictures 8 (normal) and 9 (selected).
        const auto row = static_cast<std::size_t>(cell / BookletPagePictures::GridColumns);
        const auto column = static_cast<std::size_t>(cell % BookletPagePictures::GridColumns);
        CNBitmapButton* button = CreateBitmapButton(2 * cell, types[row], bindings[column]);
        grid->Add(button);
        m_buttons.push_back(button);
    }
    return grid;
}

wxString BmTypeGroupControl::Caption(const CStdStr<wchar_t>& type, const CStdStr<wchar_t>& binding)
{
    const wxString name = UILanguageManager::Localize1(wxString(type));
    // Returning here avoids a caption with empty brackets for a type without a binding edge.
    if (binding.empty())
        return name;
    // TRANSLATORS: the caption of a booklet type's picture: the type and its binding edge, as
    // in "Saddle (Left)".
    return wxString::Format(UILanguageManager::Localize1("%s (%s)"), name,
                            UILanguageManager::Localize1(wxString(binding)));
}

CNBitmapButton* BmTypeGroupControl::CreateBitmapButton(int picture, const CStdStr<wchar_t>& type,
                                                       const CStdStr<wchar_t>& binding)
{
    const wxString caption = Caption(type, binding);
    // The button does not exist yet, so the page's display scale chooses the bitmap. The other two
    // looks can ask the button itself.
    const wxBitmap normal = GetBundle(picture, caption, /*underlined=*/false).GetBitmapFor(this);
    auto* button = new CNBitmapButton(this, wxID_ANY, normal, normal.GetLogicalSize());
    button->m_bmpPressed =
        GetBundle(picture + 1, caption, /*underlined=*/false).GetBitmapFor(button);
    button->m_bmpHover = GetBundle(picture, caption, /*underlined=*/true).GetBitmapFor(button);
    return button;
}

// --- Captioned pictures ---

wxFont BmTypeGroupControl::CaptionFont(bool underlined) const
{
    // A changed copy: the page's own font stays as it is. Measuring and drawing both take their
    // font from here, so lines broken by one fit when drawn by the other.
    wxFont font = GetFont();
    font.SetPointSize(font.GetPointSize() - CaptionPointsLess);
    font.SetUnderlined(underlined);
    return font;
}

std::vector<wxString> BmTypeGroupControl::GetCaptionLines(const wxString& caption,
                                                          int canvasWidth) const
{
    // Measured without the underline even for the hover picture, so that the lines break at the
    // same words in both looks and the caption does not jump under the mouse.
    const wxFont font = CaptionFont(/*underlined=*/false);
    const TextFitter fitter([this, &font](const wxString& text) {
        int width = 0;
        GetTextExtent(text, &width, nullptr, nullptr, nullptr, &font);
        return width;
    });
    // A canvas 105 wide leaves 105 - 12 = 93 for each line.
    return fitter.WordLines(caption, canvasWidth - 2 * CaptionMargin);
}

int BmTypeGroupControl::GetCaptionTop(int pictureHeight)
{
    // The first line starts inside the picture's own free band, not below the picture: for a
    // height of 100 it is 2 + 100 - 24 + 2 = 80.
    return CanvasExtra / 2 + pictureHeight - PictureCaptionBandPx + CaptionGap;
}

wxSize BmTypeGroupControl::GetCanvasSize(const wxSize& picture, bool captioned) const
{
    wxSize canvas = picture + wxSize(CanvasExtra, CanvasExtra);
    if (!captioned)
        return canvas;
    int lineHeight = 0;
    const wxFont font = CaptionFont(/*underlined=*/false);
    GetTextExtent("Ag", nullptr, &lineHeight, nullptr, nullptr, &font);
    // Room is reserved for CaptionLines lines whatever the caption needs, so buttons with short
    // and long captions get the same height. A picture 100 high with lines of 14 gives max(105, 80
    // + 42 + 5) = 127.
    canvas.y =
        std::max(canvas.y, GetCaptionTop(picture.y) + CaptionLines * lineHeight + LinesBottom);
    return canvas;
}

wxBitmapBundle BmTypeGroupControl::GetBundle(int picture, const wxString& caption, bool underlined)
{
    const SvgPicture* source = JPIconStore::BookletPicture(picture + PictureOffset);
    if (source == nullptr)
        return wxBitmapBundle();
    // The size is fixed here in logical units; GetBitmap draws at the scale it is asked for, so
    // both must use the same GetCanvasSize rule.
    const wxSize logical = GetCanvasSize(wxSize(source->width, source->height), !caption.empty());
    return JPPictureCache::Composed(logical, [this, picture, caption, underlined](double scale) {
        return GetBitmap(picture, nullptr, caption, underlined, scale);
    });
}

wxBitmap BmTypeGroupControl::GetBitmap(int picture, CNBitmapButton*, const wxString& caption,
                                       bool underlined, double scale)
{
    // With a caption the selected look frames picture and caption: the normal picture is drawn
    // and the frame the selected picture has goes round the whole canvas.
    const bool framed = !caption.empty() && picture % 2 == 1;
    // Captioned picture 9 is drawn as picture 8 plus a frame; without a caption, 9 is drawn as
    // itself.
    const int shown = framed ? picture - 1 : picture;
    const wxBitmap& source =
        scale == 1.0 ? GetGlobalData()->GetBookletBitmap(shown + PictureOffset)
                     : Pictures().Bitmap(JPIconStore::BookletPicture(shown + PictureOffset), scale);
    wxMemoryDC dc;
    wxBitmap canvas = DrawTypeBitmap(source, dc, CanvasExtra);
    if (caption.empty())
        return canvas;
    // The caption needs a taller canvas, so a new one replaces the first. The frame comes last
    // because it is measured on the final canvas and must lie on top.
    canvas = DrawBitmapAndTextForMac(canvas, dc, caption, underlined);
    if (framed)
        DrawSelectedFrame(canvas, dc);
    return canvas;
}

wxBitmap BmTypeGroupControl::DrawTypeBitmap(const wxBitmap& source, wxMemoryDC& dc, int extra)
{
    wxBitmap canvas;
    // The size is logical and the scale comes from the source: a 100 x 100 picture at scale 2 gets
    // a 105 x 105 canvas of 210 x 210 pixels.
    canvas.CreateWithDIPSize(source.GetLogicalSize() + wxSize(extra, extra),
                             source.GetScaleFactor());
    dc.SelectObject(canvas);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.DrawBitmap(source, extra / 2, extra / 2, /*useMask=*/true);
    // The canvas has to leave the DC before it is drawn elsewhere, and the caller uses the same DC
    // for the next stage.
    dc.SelectObject(wxNullBitmap);
    return canvas;
}

wxBitmap BmTypeGroupControl::DrawBitmapAndTextForMac(const wxBitmap& source, wxMemoryDC& dc,
                                                     const wxString& caption, bool underlined)
{
    // Undoes the margin DrawTypeBitmap added, so `source` must be a canvas made with CanvasExtra.
    // It is then drawn at 0, 0, as its margin is already part of it.
    const wxSize picture = source.GetLogicalSize() - wxSize(CanvasExtra, CanvasExtra);
    const wxSize size = GetCanvasSize(picture, /*captioned=*/true);
    // The picture keeps its place; the caption's band goes on below the picture's own.
    wxBitmap canvas;
    canvas.CreateWithDIPSize(size, source.GetScaleFactor());
    dc.SelectObject(canvas);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.DrawBitmap(source, 0, 0, /*useMask=*/false);
    dc.SetFont(CaptionFont(underlined));
    dc.SetTextForeground(*wxBLACK);
    int y = GetCaptionTop(picture.y);
    for (const wxString& line : GetCaptionLines(caption, size.x)) {
        const wxSize extent = dc.GetTextExtent(line);
        // Each line is centred by itself: one 61 wide on a canvas of 105 starts at 22.
        dc.DrawText(line, (size.x - extent.x) / 2, y);
        y += extent.y;
    }
    dc.SelectObject(wxNullBitmap);
    return canvas;
}

void BmTypeGroupControl::DrawSelectedFrame(wxBitmap& canvas, wxMemoryDC& dc)
{
    const wxSize size = canvas.GetLogicalSize();
    dc.SelectObject(canvas);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 2));
    // With a filled brush the rectangle would cover the picture and caption already on the canvas.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // A canvas of 105 x 127 gets a frame at 3, 3 that is 98 wide and 121 high.
    dc.DrawRoundedRectangle(FrameInset, FrameInset, size.x - 2 * FrameInset - 1,
                            size.y - 2 * FrameInset, 3);
    dc.SelectObject(wxNullBitmap);
}

int BmTypeGroupControl::GetLineCount(const wxString& text)
{
    // Counts line breaks, not wrapped lines: empty text gives 1, and a trailing break adds one
    // more.
    return 1 + static_cast<int>(text.Freq('\n'));
}

// --- Selection ---

int BmTypeGroupControl::GetBitmapButtonIndex(const wxObject* button) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        // The null test keeps a null event object from matching an empty cell.
        if (m_buttons[i] != nullptr && m_buttons[i] == button)
            return static_cast<int>(i);
    }
    return -1;
}

void BmTypeGroupControl::SelectBitmapButton(int index)
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        CNBitmapButton* button = m_buttons[i];
        if (button == nullptr)
            continue;
        // Visiting all buttons clears the former selection as well; -1 matches no cell and leaves
        // none selected.
        button->m_bChecked = static_cast<int>(i) == index;
        button->RestoreBitmap();
        button->Refresh();
    }
}

int BmTypeGroupControl::GetUISelection()
{
    if (GetUICount() == 0 || m_typeControl == nullptr)
        return -1;
    CStdStr<wchar_t> setting;
    m_typeControl->GetControlSetting(setting);
    // The index may be -1, so the size is cast to int below; compared as unsigned, -1 would count
    // as past the grid. With nine cells in three columns, index 10 comes back as 7, the same
    // binding one row up.
    int index = m_typeControl->GetIndexFromOptionKey(setting);
    // A "Perfect With Cover" cell lies past the grid: it shows as "Perfect".
    if (index >= static_cast<int>(m_buttons.size()))
        index -= BookletPagePictures::GridColumns;
    return index;
}

bool BmTypeGroupControl::SetUISelection(int index)
{
    if (index == -1 || m_typeControl == nullptr)
        return false;
    // The grid position is passed on unchanged, so the grid and the type control must number the
    // cells alike.
    const CStdStr<wchar_t> key = m_typeControl->GetOptionKeyFromUI(index);
    if (key.empty())
        return false;
    return SetControlSetting(m_typeControl, key);
}

void BmTypeGroupControl::UpdateUIs()
{
    // Reads the setting afresh, so a type changed outside this page is shown too.
    SelectBitmapButton(GetUISelection());
}

void BmTypeGroupControl::OnButton(wxCommandEvent& event)
{
    const int index = GetBitmapButtonIndex(event.GetEventObject());
    if (index < 0) {
        // Not one of the picture buttons: the event goes on to other handlers.
        event.Skip();
        return;
    }
    // After a refused or cancelled write the former button stays marked, in line with the setting.
    if (SetUISelection(index))
        SelectBitmapButton(index);
}
