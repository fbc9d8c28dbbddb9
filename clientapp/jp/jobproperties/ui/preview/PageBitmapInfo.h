#pragma once

#include "BitmapInfo.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class PageInfo;
struct SizeInfo;

// The items of a page thumbnail view: each page's thumbnail size from its paper size (a tab
// sheet is a tab ear wider), the placeholder (a white framed sheet), the finished thumbnail of a
// loaded page image (scaled, laid on its sheet, framed) and the drawing of tab sheets.
//
// Filled once by SetBitmaps after the page list is complete, on the GUI thread; it must not
// change while the loader runs. FinishImage runs on the loader's thread and reads only the sizes
// and the scale; everything that makes or draws a wxBitmap runs on the GUI thread.
class PageBitmapInfo : public BitmapInfo
{
public:
    static constexpr int TabEarWidth = 10000; // page units (100 points)
    static const wxColour TabColour;
    static const wxColour FrameColour;

    PageBitmapInfo() = default;

    // Starts over with the scale of `size` (the thumbnail height of the tallest paper), a
    // white square placeholder source `size.x` wide and the pages' thumbnail sizes.
    void SetBitmaps(const std::vector<std::unique_ptr<PageInfo>>& pages, const wxSize& size);
    void CreateMaxBitmap(int side);
    // Inserts the page's thumbnail size before `position`; -1 appends.
    void InsertPage(const PageInfo& page, int position);
    void InsertPages(const std::vector<std::unique_ptr<PageInfo>>& pages, int position);
    // Removes the sizes at an ascending list of positions.
    void DeletePages(const std::vector<int>& positions);

    // The placeholder: a white sheet of the thumbnail size with its frame; null before
    // SetBitmaps. Kept per size: views draw one for every item not loaded. GUI thread.
    wxBitmap GetBitmap(int index) override;
    // The finished thumbnail of a page image, drawn on the GUI thread; null for a null image.
    wxBitmap GetBitmap(int index, const wxBitmap& image, const SizeInfo& pageSize) override;
    // The same thumbnail made on wxImage alone, pixel for pixel, for the loader's thread.
    wxImage FinishImage(int index, const wxImage& image, const SizeInfo& pageSize) const;

    // A white bitmap of the sheet size with the image at its top left corner.
    static wxBitmap GetPaperBitmap(const wxBitmap& image, const wxSize& sheet);
    // The image with a frame of that colour and width along its edges, when asked.
    static wxBitmap GetFinishedBitmap(const wxBitmap& image, const wxColour& colour, int width,
                                      bool frame);
    // A tab sheet: the sheet and its ear at tab position `tab` (0 = top) in the tab colour,
    // outlined, white beside the ear made transparent.
    wxBitmap GetTabBitmap(int index, int tab, const wxBitmap& ear, bool earOnLeft, bool highlight,
                          const wxColour& highlightColour) const;

private:
    // The size the image is scaled to and the sheet it lies on.
    void GetImageLayout(int index, const SizeInfo& pageSize, wxSize& scaled, wxSize& sheet) const;

    wxBitmap m_maxBitmap;
    std::map<std::pair<int, int>, wxBitmap> m_placeholders; // by width and height; GUI thread
};
