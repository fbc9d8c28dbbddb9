/*
 * Connects a device context to TextFitter, which decides where to cut while the context does the
 * measuring.
 */
#include "TextTruncate.h"

#include "TextFitter.h"

#include <wx/dc.h>

wxString GetTruncateText(wxDC* dc, const wxString& text, const wxRect& rect, bool middle)
{
    const TextFitter fitter(
        [dc](const wxString& piece) { return dc->GetTextExtent(piece).GetWidth(); });
    // Only the rectangle's width limits the text; its height plays no part.
    return fitter.Truncate(text, rect.width, middle);
}

void DrawTextTruncate(wxDC* dc, const wxString& text, const wxRect& rect, int alignment,
                      bool middle)
{
    dc->DrawLabel(GetTruncateText(dc, text, rect, middle), wxNullBitmap, rect, alignment);
}
