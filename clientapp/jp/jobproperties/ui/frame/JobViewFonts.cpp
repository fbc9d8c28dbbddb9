/*
 * Makes each font through one helper that varies only size, style and weight. Face and encoding
 * are asked of UIResourceManager at every call, so callers get the values current at that moment.
 */
#include "JobViewFonts.h"

#include "UIResourceManager.h"

namespace {

wxFont SwissFont(int points, wxFontStyle style, wxFontWeight weight)
{
    return wxFont(points, wxFONTFAMILY_SWISS, style, weight, /*underline=*/false,
                  UIResourceManager::GetUIFontName(), UIResourceManager::GetUIFontEncoding());
}

} // namespace

namespace JobViewFonts {

wxFont JobName()
{
    return SwissFont(12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
}

wxFont Title()
{
    return SwissFont(12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

wxFont EmptyCell()
{
    return SwissFont(8, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL);
}

} // namespace JobViewFonts
