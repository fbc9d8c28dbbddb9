// The expert colour dialog's drawn colour pipeline: the row labels, the pipes in "blue" where
// in force and "gray" where not, the fillers across the items, the device-link captions and
// their tooltips.
#include "TintwellExpertDlg.h"

#include "JPUIBase.h"
#include "TintwellExpertKeys.h"
#include "fillPanel.h"

#include "CNArrowBitmap.h"
#include "JPUIControlType.h"
#include "QnTintwellExpertInfo.h"
#include "UIBase.h"
#include "UILanguageManager.h"

#include <wx/dcclient.h>

namespace Keys = TintwellExpertKeys;
using TintwellPipeline::PointList;
using TintwellPipeline::xyPoint;

namespace {

constexpr int PipeWidthPx = 5;
constexpr int TextPointSize = 10;
const wxColour LinkTextColour(70, 70, 240);

// The colour is looked up by name on the first call, not while static objects are being
// initialised, when the toolkit's colour database may not exist yet. The caption colour above is
// built from numbers and needs no such delay.
const wxColour& Blue()
{
    static const wxColour colour(wxS("blue"));
    return colour;
}

const wxColour& Gray()
{
    static const wxColour colour(wxS("gray"));
    return colour;
}

wxPen PipePen(const wxColour& colour)
{
    return wxPen(colour, PipeWidthPx, wxPENSTYLE_SOLID);
}

// One pixel wide, so that the outline of a small arrow head is not swollen by the five pixels of
// the pipe pen.
wxPen ArrowPen(const wxColour& colour)
{
    return wxPen(colour, 1, wxPENSTYLE_SOLID);
}

wxPoint At(const xyPoint& point)
{
    return wxPoint(point.x, point.y);
}

// The entries [first, last] of the list, as far as it has them.
PointList Slice(const PointList& list, std::size_t first, std::size_t last)
{
    PointList part;
    // `last` is inclusive, and a short list simply ends the copy: entries 2 to 7 of a six-entry
    // list give entries 2 to 5. The result is a copy, so callers may move its points without
    // touching the stored map.
    for (std::size_t i = first; i <= last && i < list.size(); ++i)
        part.push_back(list[i]);
    return part;
}

} // namespace

// --- Building ---

void TintwellExpertDlg::PrepareArrowMap()
{
    // The map is built once, on the first paint, because it is computed from the rectangles of the
    // option items. Later paints reuse it together with its filler windows.
    if (m_arrowMapCreated)
        return;
    // Set before the work starts, so that a nested call during the building returns at once
    // instead of creating a second set of fillers.
    m_arrowMapCreated = true;
    CreateArrowMap();
    UpdateDeviceLink(/*rgb=*/true, /*show=*/true);
    UpdateDeviceLink(/*rgb=*/false, /*show=*/true);
}

// Collects the geometry the map is computed from. An option without an item gets no entry in
// `input.items`, so an absent key is how the map's builder learns that the item is missing.
TintwellPipeline::ArrowMapInput TintwellExpertDlg::GetArrowMapInput()
{
    TintwellPipeline::ArrowMapInput input;
    input.rowBitmapWidth = m_rowBitmapWidth;
    input.rowBitmapHeight = m_rowBitmapHeight;
    input.blackOverprintKey = m_pExpertInfo->GetBlackOverprintKeyword();
    // Eight keys are fixed; the black overprint keyword comes from the expert info at run time,
    // which is why it is also handed over separately in `blackOverprintKey`.
    const std::wstring keys[] = {
        Keys::RGBOverride, Keys::ColorRendDict, Keys::RGBSep,     Keys::Simulation,
        Keys::SimSpeed,    Keys::SpotColors,    Keys::OutProfile, Keys::PureBlack,
        input.blackOverprintKey,
    };
    for (const std::wstring& key : keys) {
        JPUIBase* item = Item(key);
        if (item == nullptr)
            continue;
        TintwellPipeline::ArrowMapItem& place = input.items[key];
        place.whole = item->GetRect(-1);
        place.part0 = item->GetRect(0);
        place.part1 = item->GetRect(1);
        place.isDropDown = item->GetUIType() == JPUIControlType::ComboBox;
        place.charHeight = UIBase::GetUICharHeight(item);
    }
    return input;
}

// Turns the computed map into child windows. The point lists refer to fillers by index, so the
// windows must be appended in the order of the requests: request 2 has to become `m_fillers[2]`.
void TintwellExpertDlg::CreateArrowMap()
{
    ++m_arrowMapBuilds;
    m_arrowMap = TintwellPipeline::CreateArrowMap(GetArrowMapInput());
    for (const TintwellPipeline::FillerRequest& request : m_arrowMap.fillers) {
        // The dialog is the parent and destroys the panel with itself; `m_fillers` holds plain
        // pointers.
        auto* filler = new fillPanel(this, request.kind);
        filler->SetSize(request.place);
        m_fillers.push_back(filler);
    }
    // A negative index means that the map has no such filler, and the pointer then keeps its
    // previous value. Both pointers are aliases into `m_fillers` that let the black states colour
    // their filler directly.
    if (m_arrowMap.pureBlackFiller >= 0)
        m_pureBlackFiller = m_fillers[static_cast<std::size_t>(m_arrowMap.pureBlackFiller)];
    if (m_arrowMap.blackOverprintFiller >= 0)
        m_blackOverprintFiller =
            m_fillers[static_cast<std::size_t>(m_arrowMap.blackOverprintFiller)];
    UpdateCMYKSimulationMethod();
}

// --- Painting ---

void TintwellExpertDlg::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create a wxPaintDC even if it draws little, since this is what
    // validates the damaged region.
    wxPaintDC dc(this);
    PrepareDC(dc);
    PaintPipeline(dc);
}

// The map must exist before the pipes are drawn, so the building step sits between the labels,
// which need only the row height, and `DrawPipelines`.
void TintwellExpertDlg::PaintPipeline(wxDC& dc)
{
    DrawVerticalText(dc);
    PrepareArrowMap();
    DrawPipelines(dc);
}

wxFont TintwellExpertDlg::GetTextFont()
{
    wxFont font = UIBase::GetUIFont(nullptr);
    font.SetPointSize(TextPointSize);
    return font;
}

void TintwellExpertDlg::DrawVerticalText(wxDC& dc)
{
    dc.SetFont(UIBase::GetUIFont(nullptr).Bold());
    const int h = m_rowBitmapHeight;
    for (std::size_t i = 0; i < m_rowLabels.size(); ++i) {
        const wxString label = m_rowLabels[i];
        const int w = dc.GetTextExtent(label).x;
        // Text turned by 90 degrees runs upwards from its start point, so the start lies half the
        // text's length below the wanted centre. With h = 100 and w = 60, the first label starts
        // at 140 - 20 = 120 and ends at 60; its centre 90 is half a bitmap height above 140.
        dc.DrawRotatedText(label, 10, (h + 40) * static_cast<int>(i + 1) + (w - h) / 2, 90);
    }
}

// The main pipe comes first and the state-dependent parts are painted over it, so a later call
// wins where paths share pixels. Each step sets its own pens, as the previous one leaves its last
// pen in the context.
void TintwellExpertDlg::DrawPipelines(wxDC& dc)
{
    dc.SetPen(PipePen(Blue()));
    DrawLines(dc, m_arrowMap.mainPipe, /*showFillers=*/true);
    dc.SetPen(ArrowPen(Blue()));
    DrawArrows(dc, m_arrowMap.mainPipe);
    DrawDeviceLinkUI(dc, !m_rgbLinkProfile.empty(), !m_cmykLinkProfile.empty());
    DrawRGBSeparations(dc);
    DrawCMYKSimSpeedPipe(dc);
    DrawRGBSourceRenderingNone(dc);
    DrawSpotColorMatchingNone(dc);
    DrawPureBlackTextGraphics(dc);
    DrawBlackOverprint(dc);
}

// --- Primitives ---

void TintwellExpertDlg::DrawSolidArrow(wxDC& dc, int x, int y, int direction)
{
    // Point kinds outside the four arrow directions draw nothing, which lets callers pass the kind
    // of any point without testing it first.
    if (direction < TintwellPipeline::ArrowLeftPoint || direction > TintwellPipeline::ArrowDownPoint)
        return;
    CNArrowBitmap::DrawArrow(dc, direction, wxSize(6, 6), 6,
                             TintwellPipeline::SolidArrowOrigin(x, y, direction), /*stem=*/false);
}

// Fillers copy the pen that is selected in `dc`, so the caller must select the pipe pen before
// this call. With `showFillers` false the segments are still drawn but the list's filler windows
// are hidden.
void TintwellExpertDlg::DrawLines(wxDC& dc, const PointList& list, bool showFillers)
{
    TintwellPipeline::WalkPointList(
        list, [&dc](const xyPoint& from, const xyPoint& to) { dc.DrawLine(At(from), At(to)); },
        [&](int filler) { DrawFiller(dc, filler, showFillers); });
}

// The head belongs to the end point of a segment and takes its direction from that point's kind.
// Filler entries are ignored here because a vertical filler paints its own head.
void TintwellExpertDlg::DrawArrows(wxDC& dc, const PointList& list)
{
    TintwellPipeline::WalkPointList(
        list, [&dc](const xyPoint&, const xyPoint& to) { DrawSolidArrow(dc, to.x, to.y, to.kind); },
        [](int) {});
}

void TintwellExpertDlg::DrawFiller(wxDC& dc, int index, bool show)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_fillers.size())
        return;
    fillPanel* filler = m_fillers[static_cast<std::size_t>(index)];
    filler->Show(show);
    if (!show)
        return;
    // The panel paints itself later, when its own paint event arrives, so it needs a copy of the
    // pen rather than the context.
    filler->pen = dc.GetPen();
    filler->Refresh(/*eraseBackground=*/true);
}

void TintwellExpertDlg::HideFillers(wxDC& dc, const PointList& list)
{
    // In a filler entry `x` is an index into `m_fillers`, not a coordinate.
    for (const xyPoint& point : list) {
        if (TintwellPipeline::IsArrowFiller(point))
            DrawFiller(dc, point.x, /*show=*/false);
    }
}

// Draws a whole path in one colour: thick segments and fillers first, then the thin heads on top.
// The arrow pen stays selected afterwards.
void TintwellExpertDlg::DrawPath(wxDC& dc, const PointList& list, const wxColour& colour)
{
    dc.SetPen(PipePen(colour));
    DrawLines(dc, list, /*showFillers=*/true);
    dc.SetPen(ArrowPen(colour));
    DrawArrows(dc, list);
}

// --- The states ---

void TintwellExpertDlg::DrawRGBSeparations(wxDC& dc)
{
    // Index 0 is blue and 1 is gray, so `GetRGBSeparationValue` must give 0 or 1. Without a link,
    // value 0 paints the separation path blue and the link path gray, and value 1 swaps them
    // through `u = 1 - v`. With a link, both indexes are 0 and the link path is blue.
    const wxColour* colours[] = {&Blue(), &Gray()};
    const bool rgbLink = !m_rgbLinkProfile.empty();
    const int v = rgbLink ? 0 : GetRGBSeparationValue();
    int u = v;
    const PointList& separation = m_arrowMap.rgbSeparationPipe;
    const PointList& link = m_arrowMap.deviceLinkPipe;
    // The link replaces the separation stage: its path goes, fillers and all.
    if (rgbLink) {
        HideFillers(dc, separation);
    } else {
        dc.SetPen(PipePen(*colours[v]));
        DrawLines(dc, separation, /*showFillers=*/true);
        dc.SetPen(ArrowPen(*colours[v]));
        DrawArrows(dc, separation);
        u = 1 - v;
    }
    dc.SetPen(PipePen(*colours[u]));
    // With a link in use this path's own fillers are hidden too; the two long lines below bridge
    // the gap instead.
    DrawLines(dc, link, /*showFillers=*/!rgbLink);
    if (rgbLink && link.size() >= 2) {
        // Across the places of the hidden colour rendering and separation items.
        const xyPoint& last = link.back();
        dc.SetPen(PipePen(Blue()));
        // The vertical line starts 40 pixels above the last but one point and runs down to the end
        // of the path; the horizontal one joins the caption's left edge to the start of the path.
        // Both read two points, hence the size test.
        dc.DrawLine(last.x, link[link.size() - 2].y - 40, last.x, last.y);
        dc.DrawLine(m_arrowMap.rgbLinkTextPos.x, link.front().y, link.front().x,
                    link.front().y);
    }
    dc.SetPen(ArrowPen(*colours[u]));
    DrawArrows(dc, link);
    if (!rgbLink)
        DrawPath(dc, m_arrowMap.rgbRenderingPipe, Blue());
}

void TintwellExpertDlg::DrawCMYKSimSpeedPipe(wxDC& dc)
{
    JPUIBase* item = Item(Keys::SimSpeed);
    const bool shown = item != nullptr && item->IsShown();
    // The list to draw depends on whether the speed item is visible. When it is hidden, only plain
    // lines are drawn, without heads, and the fillers in that list are hidden.
    const PointList speed = TintwellPipeline::SpeedPipeToDraw(m_arrowMap, shown);
    dc.SetPen(PipePen(Blue()));
    DrawLines(dc, speed, /*showFillers=*/shown);
    if (!shown)
        return;
    dc.SetPen(ArrowPen(Blue()));
    DrawArrows(dc, speed);
}

void TintwellExpertDlg::DrawRGBSourceRenderingNone(wxDC& dc)
{
    const PointList& bridge = m_arrowMap.rgbSourceNoneBridge;
    // The empty test also protects the access to `bridge[0]` for the first caption.
    if (!IsRGBResourceNone() || bridge.empty())
        return;
    dc.SetFont(GetTextFont());
    dc.DrawText(UILanguageManager::Localize1("EPS"), bridge[0].x, bridge[0].y + 9);
    if (bridge.size() >= 2) {
        const wxString other = UILanguageManager::Localize1("Other formats");
        // DrawText takes the top left corner, so the text height is subtracted to leave the
        // caption's bottom 2 pixels above the second point.
        dc.DrawText(other, bridge[1].x, bridge[1].y - dc.GetTextExtent(other).y - 2);
    }
    dc.SetPen(PipePen(Blue()));
    for (std::size_t i = 1; i < bridge.size(); ++i)
        dc.DrawLine(At(bridge[i - 1]), At(bridge[i]));
}

void TintwellExpertDlg::DrawSpotColorMatchingNone(wxDC& dc)
{
    const PointList& spot = m_arrowMap.spotPipe;
    // Signed on purpose, since the range limits below may fall under zero for short lists and must
    // then mean an empty range.
    const int n = static_cast<int>(spot.size());
    if (n == 0)
        return;
    int first = 0;
    int last = -1; // an empty range
    // The last four points are the route used when spot colour matching is checked. With n = 10,
    // checked draws 6-7 and 8-9 in blue; unchecked draws 8-9 in gray and 0-1, 2-3 and 4-5 in blue,
    // leaving out 6-7.
    if (IsSpotColorMatchingChecked()) {
        if (n >= 4) {
            first = n - 4;
            last = n - 1;
        }
    } else {
        if (n >= 2) {
            const xyPoint& end = spot[static_cast<std::size_t>(n - 1)];
            dc.SetPen(PipePen(Gray()));
            dc.DrawLine(At(spot[static_cast<std::size_t>(n - 2)]), At(end));
            dc.SetPen(ArrowPen(Gray()));
            DrawSolidArrow(dc, end.x, end.y, end.kind);
        }
        last = n - 5;
    }
    dc.SetPen(PipePen(Blue()));
    // The points are separate pairs, not one polyline, so the step is two; a step of one would
    // join the end of a pair to the start of the next.
    for (int i = first; i + 1 <= last; i += 2)
        dc.DrawLine(At(spot[static_cast<std::size_t>(i)]), At(spot[static_cast<std::size_t>(i + 1)]));
    dc.SetPen(ArrowPen(Blue()));
    for (int i = first; i <= last; ++i) {
        const xyPoint& point = spot[static_cast<std::size_t>(i)];
        DrawSolidArrow(dc, point.x, point.y, point.kind);
    }
}

void TintwellExpertDlg::DrawPureBlackTextGraphics(wxDC& dc)
{
    const bool pureBlack = IsPureBlackTextGraphicsOn();
    const bool overprint = IsBlackOverprintOn();
    if (m_pureBlackFiller != nullptr) {
        // The filler lies on the part of the path that overprinted black does not use, so it is
        // blue only with pure black on and overprint off.
        m_pureBlackFiller->pen = PipePen(pureBlack && !overprint ? Blue() : Gray());
        m_pureBlackFiller->Refresh(/*eraseBackground=*/true);
    }
    const PointList& path = m_arrowMap.pureBlackPipe;
    PointList gray;
    PointList blue;
    // Without an overprint item there is no branch to consider, and the whole path takes one
    // colour.
    if (Item(m_pExpertInfo->GetBlackOverprintKeyword()) == nullptr) {
        (pureBlack ? blue : gray) = path;
    } else if (!pureBlack) {
        gray = path;
    } else if (!overprint) {
        blue = path;
    } else {
        // Overprinted black does not take the pure black path to the branch.
        gray = Slice(path, 0, 1);
        // Ends the gray stub 8 pixels further left, for example at 192 instead of 200. `gray` is a
        // copy, so repeated paints do not shorten it again.
        if (gray.size() == 2)
            gray[1].x -= 8;
        blue = Slice(path, 2, 7);
    }
    DrawPath(dc, gray, Gray());
    DrawPath(dc, blue, Blue());
}

void TintwellExpertDlg::DrawBlackOverprint(wxDC& dc)
{
    // A reference, because the end point is changed in the stored map and its kind records which
    // form the path has now.
    PointList& path = m_arrowMap.blackOverprintPipe;
    if (path.empty())
        return;
    const bool on = IsBlackOverprintOn();
    const wxColour& colour = on ? Blue() : Gray();
    if (m_blackOverprintFiller != nullptr) {
        m_blackOverprintFiller->pen = PipePen(colour);
        m_blackOverprintFiller->Refresh(/*eraseBackground=*/true);
    }
    // On, the path meets the black row; off, it stops 10 pixels short with an up arrow.
    xyPoint& end = path.back();
    // Moves only when the state differs from the stored form. An end at y = 300 with an up arrow
    // becomes a plain point at 290 when overprint goes on, stays there on further paints, and
    // returns to 300 when it goes off.
    if (on && end.kind == TintwellPipeline::ArrowUpPoint) {
        end.y -= 10;
        end.kind = TintwellPipeline::PlainPoint;
    } else if (!on && end.kind == TintwellPipeline::PlainPoint) {
        end.y += 10;
        end.kind = TintwellPipeline::ArrowUpPoint;
    }
    DrawPath(dc, path, colour);
}

// --- Device links ---

void TintwellExpertDlg::DrawDeviceLinkUI(wxDC& dc, bool rgb, bool cmyk)
{
    if (!m_deviceLinkSupported)
        return;
    dc.SetFont(GetTextFont());
    dc.SetTextForeground(LinkTextColour);
    // Uses the character height of the first item, or that of the context when the dialog has no
    // items.
    const int h = GetUISize() > 0 ? UIBase::GetUICharHeight(GetUI(0)) : dc.GetCharHeight();
    if (rgb)
        DrawLinkCaption(dc, m_arrowMap.rgbLinkTextPos, m_rgbLinkProfile, m_rgbLinkTextRect, h);
    if (cmyk)
        DrawLinkCaption(dc, m_arrowMap.cmykLinkTextPos, m_cmykLinkProfile, m_cmykLinkTextRect, h);
}

// The caption at `at` and the profile name below it, shortened with dots to the room up to the
// device-link branch; `nameRect` is the shortened name's area, empty when it fits.
void TintwellExpertDlg::DrawLinkCaption(wxDC& dc, const wxPoint& at,
                                        const CStdStr<wchar_t>& profile, wxRect& nameRect,
                                        int charHeight)
{
    dc.DrawText(UILanguageManager::Localize1("Device Link Profile In Use"), at);
    const PointList& link = m_arrowMap.deviceLinkPipe;
    // The room ends at the last but one point of the link path: a caption at x = 50 and a point at
    // x = 230 leave 180 pixels.
    const int width = link.size() >= 2 ? link[link.size() - 2].x - at.x : 0;
    wxString name(profile);
    const int nameY = at.y + charHeight + 8;
    // GetDottedText shortens `name` in place, so the text drawn below is already the version that
    // fits.
    if (UIBase::GetDottedText(dc, name, width))
        nameRect = wxRect(at.x, nameY, width, charHeight + 2);
    else
        nameRect = wxRect();
    dc.DrawText(name, at.x, nameY);
}

void TintwellExpertDlg::OnMouseMove(wxMouseEvent& event)
{
    // Skipped first, so that the default mouse handling goes on whichever way this handler
    // returns.
    event.Skip();
    const wxPoint at = event.GetPosition();
    const CStdStr<wchar_t>* profile = nullptr;
    // A name that fits has an empty rectangle, which contains no point, so the tooltip appears
    // only for shortened names and shows the full one.
    if (m_rgbLinkTextRect.Contains(at))
        profile = &m_rgbLinkProfile;
    else if (m_cmykLinkTextRect.Contains(at))
        profile = &m_cmykLinkProfile;
    if (profile == nullptr) {
        // Forgetting the text makes the next entry into a name set the tooltip again.
        m_toolTipText.clear();
        SetToolTip(wxString());
        return;
    }
    const wxString name(*profile);
    // Moves within the same name leave the tooltip alone instead of setting it anew on each event.
    if (m_toolTipText != name) {
        m_toolTipText = name;
        SetToolTip(m_toolTipText);
    }
}
