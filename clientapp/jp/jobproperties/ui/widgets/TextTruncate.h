#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

// The text, shortened with "..." at its end (or in its middle) to fit the rectangle's width in
// the device context's present font (TextFitter::Truncate).
wxString GetTruncateText(wxDC* dc, const wxString& text, const wxRect& rect, bool middle);
// Draws GetTruncateText's result aligned in the rectangle.
void DrawTextTruncate(wxDC* dc, const wxString& text, const wxRect& rect, int alignment,
                      bool middle);
