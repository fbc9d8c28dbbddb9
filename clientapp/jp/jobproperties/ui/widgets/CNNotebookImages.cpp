/*
 * Turns built-in XPM data into images picked by tab type; each call converts afresh, and a type
 * without pictures gets a null wxImage.
 */
#include "CNNotebookImages.h"

#include <wx/bitmap.h>

#include "images/btmtab_u.xpm"
#include "images/mydocs_active.xpm"
#include "images/shadow1.xpm"
#include "images/tab_bg.xpm"
#include "images/tab_bghi.xpm"

namespace {

wxImage FromXpm(const char* const* xpm)
{
    // The route through wxBitmap means the GUI toolkit must be initialised before the first call.
    return wxBitmap(xpm).ConvertToImage();
}

} // namespace

wxImage NotebookStripImage(int type)
{
    switch (type) {
    case 0:
        return FromXpm(shadow1);
    case 2:
        return FromXpm(tab_bg);
    default:
        return wxImage();
    }
}

wxImage NotebookSelectedImage(int type)
{
    switch (type) {
    case 0:
        return FromXpm(btmtab_u);
    case 2:
        return FromXpm(mydocs_active);
    default:
        return wxImage();
    }
}

wxImage NotebookHoverImage()
{
    return FromXpm(tab_bghi);
}
