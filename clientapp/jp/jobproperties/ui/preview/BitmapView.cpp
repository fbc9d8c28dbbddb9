/*
 * Supplies the defaults for views that take the decoded image as it is, at full size.
 */
#include "BitmapView.h"

wxImage BitmapView::FinishImage(int, const wxImage& image, const SizeInfo&) const
{
    return image;
}

wxSize BitmapView::GetThumbnailSize(int) const
{
    return wxDefaultSize;
}
