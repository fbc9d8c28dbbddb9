/*
 * Turns a stapler icon id into a kind of mark and the points where it goes. The constructor finds
 * the id's row in a table, takes the anchors for the front or the back and converts them to pixels
 * for the given side. A caller then passes each anchor to GetLine, or to GetLetterOrigin for the
 * automatic mark, and gets a position that extends into the side.
 */
#include "StapleMarks.h"

#include <algorithm>

namespace {

// Symbolic places on a side, which AnchorPoint turns into pixels: four corners, four edge middles,
// and two further points each on the top, left and right edges.
enum Anchor : int
{
    TL, TR, BL, BR, TM, BM, LM, RM, T1, T2, L1, L2, R1, R2,
};

using Glyph = StapleMarks::Glyph;

// The anchors of one stapler icon on the front and on the back.
struct StapleRow
{
    int iconId;
    Glyph glyph;
    std::vector<Anchor> front;
    std::vector<Anchor> back;
};

const std::vector<StapleRow>& StapleTable()
{
    static const std::vector<StapleRow> rows = {
        {4021, Glyph::Horizontal, {LM, RM}, {LM, RM}},
        {4022, Glyph::Vertical, {TM, BM}, {TM, BM}},
        {4023, Glyph::Vertical, {TL, BL}, {TR, BR}},
        {4024, Glyph::Vertical, {TR, BR}, {TL, BL}},
        {4025, Glyph::Horizontal, {TL, TR}, {TL, TR}},
        {4026, Glyph::Horizontal, {BL, BR}, {BL, BR}},
        {4027, Glyph::Automatic, {TL}, {TR}},
        {4028, Glyph::Horizontal, {TL}, {TR}},
        {4029, Glyph::Vertical, {TL}, {TR}},
        {4030, Glyph::Slant, {TL}, {TR}},
        {4031, Glyph::Automatic, {TR}, {TL}},
        {4032, Glyph::Horizontal, {TR}, {TL}},
        {4033, Glyph::Vertical, {TR}, {TL}},
        {4034, Glyph::Slant, {TR}, {TL}},
        {4037, Glyph::Horizontal, {BL}, {BR}},
        {4038, Glyph::Vertical, {BL}, {BR}},
        {4039, Glyph::Slant, {BL}, {BR}},
        {4040, Glyph::Horizontal, {BR}, {BL}},
        {4041, Glyph::Vertical, {BR}, {BL}},
        {4042, Glyph::Slant, {BR}, {BL}},
        {4044, Glyph::Vertical, {LM}, {RM}},
        {4045, Glyph::Vertical, {RM}, {RM}}, // not mirrored
        {4046, Glyph::Horizontal, {TM}, {TM}},
        {4047, Glyph::Horizontal, {BM}, {BM}},
        {4048, Glyph::Vertical, {TL, BL, L1, L2}, {TR, BR, R1, R2}},
        {4049, Glyph::Vertical, {TR, BR, R1, R2}, {TL, BL, L1, L2}},
        {4050, Glyph::Horizontal, {TL, TR, T1, T2}, {TL, TR, T1, T2}},
    };
    return rows;
}

wxPoint AnchorPoint(Anchor anchor, const wxSize& side)
{
    const int w = side.GetWidth();
    const int h = side.GetHeight();
    const int left = StapleMarks::InsetPx;
    // One pixel further in than the left: on a side 42 wide, left is 5 and right is 36.
    const int right = w - StapleMarks::InsetPx - 1;
    const int top = StapleMarks::InsetPx;
    const int bottom = h - StapleMarks::InsetPx;
    // Two more staples between the corners of an edge, spaced from 19 and 26 pixels on.
    const int across = (w - 39) / 3;
    // For a height of 58 this is 20 / 3 = 6, so L1 lies at 25 and L2 at 38, between the corners at
    // 5 and 53.
    const int down = (h - 38) / 3;
    switch (anchor) {
    case TL:
        return {left, top};
    case TR:
        return {right, top};
    case BL:
        return {left, bottom};
    case BR:
        return {right, bottom};
    case TM:
        return {(w - 1) / 2, top};
    case BM:
        return {(w - 1) / 2, bottom};
    case LM:
        return {left, h / 2};
    case RM:
        return {right, h / 2};
    case T1:
        return {across + 19, top};
    case T2:
        return {2 * across + 26, top};
    case L1:
        return {left, down + 19};
    case L2:
        return {left, 2 * down + 26};
    case R1:
        return {right, down + 19};
    case R2:
        return {right, 2 * down + 26};
    }
    return {left, top};
}

// Marks point into the side: back from an anchor past the inset, forward from one at it.
int Inward(int coordinate)
{
    // Middle anchors count as past the inset too. From x = 20 a mark runs back towards 13, from x
    // = 5 forward towards 12, and the end pixel is left out in both cases.
    return coordinate > StapleMarks::InsetPx ? -StapleMarks::LengthPx : StapleMarks::LengthPx;
}

} // namespace

StapleMarks::StapleMarks(int iconId, bool back, const wxSize& side)
{
    const auto& rows = StapleTable();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [iconId](const StapleRow& r) { return r.iconId == iconId; });
    // An unknown id keeps the glyph None and an empty anchor list, so callers that loop over the
    // anchors draw nothing.
    if (row == rows.end())
        return;
    m_glyph = row->glyph;
    for (Anchor anchor : back ? row->back : row->front)
        m_anchors.push_back(AnchorPoint(anchor, side));
}

PixelLine StapleMarks::GetLine(Glyph glyph, const wxPoint& anchor)
{
    switch (glyph) {
    case Glyph::Horizontal:
        return {anchor, {anchor.x + Inward(anchor.x), anchor.y}};
    case Glyph::Vertical:
        return {anchor, {anchor.x, anchor.y + Inward(anchor.y)}};
    case Glyph::Slant:
        // The slant cuts across the corner and does not touch the anchor: for (5, 5) it runs from
        // (5, 12) to (12, 5). Equal distances on both axes keep it at 45 degrees, which
        // DrawPixelLine draws pixel by pixel.
        return {{anchor.x, anchor.y + Inward(anchor.y)}, {anchor.x + Inward(anchor.x), anchor.y}};
    case Glyph::None:
    case Glyph::Automatic:
        break;
    }
    // A line without length, for which DrawPixelLine draws nothing.
    return {anchor, anchor};
}

wxPoint StapleMarks::GetLetterOrigin(const wxPoint& anchor)
{
    // Makes the same comparison as Inward, but text is placed by its top left corner, so a
    // coordinate at the inset stays put: (36, 5) becomes (29, 5).
    return {anchor.x > InsetPx ? anchor.x - LengthPx : anchor.x,
            anchor.y > InsetPx ? anchor.y - LengthPx : anchor.y};
}
