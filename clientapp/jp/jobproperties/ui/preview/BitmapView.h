#pragma once

#include "SizeInfo.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

// What the bitmap loader asks of a thumbnail view that waits for page images. The grid view
// implements it.
class BitmapView
{
public:
    virtual ~BitmapView() = default;

    // On the loader's worker thread: the finished thumbnail of item `index` made from its decoded
    // page image (scaled, laid on its sheet, framed); `pageSize` is the page's size on its sheet
    // when it differs from the sheet, else 0 by 0. It reads only what stays unchanged while the
    // loader runs. This default hands the image back as it is.
    virtual wxImage FinishImage(int index, const wxImage& image, const SizeInfo& pageSize) const;
    // On the loader's worker thread: the size of item `index`'s finished thumbnail, so that the
    // loader may decode a large image at a reduced scale, never below that size. This default,
    // wxDefaultSize, asks for the image at its full size.
    virtual wxSize GetThumbnailSize(int index) const;

    // On the GUI thread: stores the thumbnail (a null bitmap: the item keeps its placeholder)
    // and answers the rectangle that shows it, empty when it is not on screen.
    virtual wxRect BitmapCallback(int index, const wxBitmap& bitmap, const SizeInfo& size) = 0;
    // On the GUI thread: repaints the rectangle without erasing the background.
    virtual void RefreshBitmapRect(const wxRect& rect) = 0;
};
