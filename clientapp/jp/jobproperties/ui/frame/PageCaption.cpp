/*
 * Composes caption text with blanks reserved for a marker, places that marker and shortens text to
 * a width. The side chosen in ForInsert decides where GetMarkerX later puts the marker.
 */
#include "PageCaption.h"

#include "QnMMSetting.h"

namespace {

const wxString BlanksBefore = "     ";
const wxString BlanksAfter = "    ";
const wxString Dots = "...";

} // namespace

PageCaption PageCaption::ForInsert(const CStdStr<wchar_t>& range)
{
    PageCaption caption;
    caption.hasMarker = true;
    // This call also sets markerBefore, so it must run before the text is composed.
    const CStdStr<wchar_t> pages = QnMMSetting::RevertInsertRange(range, caption.markerBefore);
    const wxString bracketed = "[" + wxString(pages.c_str()) + "]";
    caption.text = caption.markerBefore ? BlanksBefore + bracketed : bracketed + BlanksAfter;
    return caption;
}

PageCaption PageCaption::Plain(const wxString& text)
{
    PageCaption caption;
    caption.text = text;
    return caption;
}

int PageCaption::GetMarkerX(int textX, int textWidth) const
{
    return markerBefore ? textX : textX + textWidth - MarkerInsetPx;
}

int PageCaption::FitWidth(const std::function<int(const wxString&)>& widthOf, int maxWidth,
                          wxString& text)
{
    const wxString whole = text;
    int width = widthOf(text);
    for (std::size_t kept = whole.length(); width > maxWidth && kept > 0;) {
        --kept;
        // Each try cuts the original text, so dots never pile up; at worst "..." alone remains,
        // even if still too wide.
        text = whole.Left(kept) + Dots;
        width = widthOf(text);
    }
    return width;
}
