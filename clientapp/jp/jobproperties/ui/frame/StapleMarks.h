#pragma once

#include "PixelLine.h"

#include <wx/gdicmn.h>

#include <vector>

// Where a job page picture shows its staples, by the icon id of the stapler option: one kind of
// mark at one to four anchor points near the edges of a side. The back side mirrors most ids to
// the other edge. Pure arithmetic in pixels; any thread.
class StapleMarks
{
public:
    enum class Glyph
    {
        None,
        Horizontal,
        Vertical,
        Slant,
        Automatic, // the letter "A"
    };

    static constexpr int LengthPx = 7;
    static constexpr int InsetPx = 5; // 6 at the right edge

    // The marks of the icon id on a side of `side` pixels; no anchors for an id without staples.
    StapleMarks(int iconId, bool back, const wxSize& side);

    Glyph GetGlyph() const { return m_glyph; }
    const std::vector<wxPoint>& GetAnchors() const { return m_anchors; }

    // The line of a horizontal, vertical or slanted mark at an anchor; it points into the side.
    static PixelLine GetLine(Glyph glyph, const wxPoint& anchor);
    // The top left corner of the "A" of an automatic mark at an anchor.
    static wxPoint GetLetterOrigin(const wxPoint& anchor);

private:
    Glyph m_glyph = Glyph::None;
    std::vector<wxPoint> m_anchors;
};
