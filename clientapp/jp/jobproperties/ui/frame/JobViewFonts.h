#pragma once

#include <wx/colour.h>
#include <wx/font.h>

// The fonts and colours of the job overview and its views, in the UI face and encoding of the
// session's language (UIResourceManager). GUI thread only.
namespace JobViewFonts {

// Job names and the overview's header: 12 point bold.
wxFont JobName();
// Titles of the views and their columns: 12 point.
wxFont Title();
// What an empty cell counts for in its column's width: a blank in 8 point italic.
wxFont EmptyCell();

const wxColour TitleColour(140, 140, 140);
const wxColour Background(240, 240, 240);

} // namespace JobViewFonts
