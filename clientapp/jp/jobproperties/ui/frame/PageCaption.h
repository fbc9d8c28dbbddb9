#pragma once

#include "CStdString.h"

#include <wx/string.h>

#include <functional>

// The caption under an entry of a mixed-media strip. Inserts and tabs show their page range in
// brackets with room for the insert marker: five blanks before for an insert before the page
// ("^5" → "     [5]"), four after otherwise ("5^" → "[5]    "); the marker covers them. Pure
// text work with an injected measure; GUI thread (its view's).
struct PageCaption
{
    static constexpr int MarkerPx = 12;       // the insert marker is 12 x 12
    static constexpr int MarkerInsetPx = 10;  // from the text's right end, after the page
    static constexpr int TextGapPx = 2;       // between the pictures and the text
    static constexpr int MarkerGapPx = 4;     // between the pictures and the marker

    // The caption of an insert or tab range ("^" marks where the insert goes).
    static PageCaption ForInsert(const CStdStr<wchar_t>& range);
    // A caption without marker.
    static PageCaption Plain(const wxString& text);

    // The x of the marker for a caption drawn at `textX`, `textWidth` wide.
    int GetMarkerX(int textX, int textWidth) const;

    // Cuts the text one character at a time from its end, adding "...", until its width is at
    // most `maxWidth` or no character is left; the width of the last text measured.
    static int FitWidth(const std::function<int(const wxString&)>& widthOf, int maxWidth,
                        wxString& text);

    wxString text;
    bool hasMarker = false;
    bool markerBefore = false; // the insert goes before the page: the marker at the text's start
};
