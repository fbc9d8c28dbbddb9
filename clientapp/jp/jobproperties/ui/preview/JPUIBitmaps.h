#pragma once

#include "UIBitmaps.h"

#include <array>
#include <map>

class PageBitmapInfo;
class PageInfo;
class PageControl;

// The page thumbnail view of the tab preview: the pages of one job as thumbnails, document
// pages as their preview images, blank sheets white, tab sheets yellow with their ear, chapter
// starts marked with a yellow triangle. Titles come from the page list, requests go to its
// loader, and the loader finishes each page image on its own thread (FinishImage).
//
// Owns neither the page list nor the page bitmap set: the dialog owns both, stops the page
// list's workers and withdraws this view's requests before it destroys the view, and destroys
// the view before them. GUI thread only, except FinishImage and GetThumbnailSize.
class JPUIBitmaps : public UIBitmaps
{
public:
    static const wxColour ChapterColour;

    JPUIBitmaps(wxWindow* parent, PageControl* pages, PageBitmapInfo* bitmaps, int orientation,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    PageBitmapInfo* GetPageBitmapInfoPtr() const { return m_pPageBitmapInfo; }

    // A tab sheet's bitmap, built anew; any other page's placeholder.
    wxBitmap GetBitmap(int index, bool side) override;
    wxString GetBitmapTitle(int index) override;
    bool PauseRequest() override;
    void ResumeRequest() override;
    bool RequestBitmaps(const wxArrayInt& shown, const wxArrayInt& buffered, bool reset) override;
    // The tab sheet, the loaded thumbnail or the placeholder, with the chapter mark when the
    // page starts a chapter.
    wxBitmap GetBitmapFromGroup(int index) override;

    wxImage FinishImage(int index, const wxImage& image, const SizeInfo& pageSize) const override;
    wxSize GetThumbnailSize(int index) const override;

    // The ear of the tab sheet at the index: the tab width by the paper height shared among
    // the tab positions, scaled.
    wxSize GetTabEarSize(int index) const;
    wxBitmap GetTabEarBitmap(int index, bool side) const;
    // Kept per sheet size, tab position, ear size and flags: drawing a tab sheet again would
    // give the same pixels.
    wxBitmap GetTabBitmap(int index, bool earOnLeft, bool highlight) const;
    // The image on a white bitmap of its size with the chapter mark at its left edge.
    static wxBitmap GetBitmapWithChapter(const wxBitmap& image);

private:
    using TabSheetKey = std::array<int, 7>; // sheet w, h, tab, ear w, h, ear on left, highlight

    bool IsTabSheet(int index) const;
    bool IsChapterStart(int index) const;
    const PageInfo* GetPage(int index) const;

    PageControl* m_pPageControl;                         // not owned
    PageBitmapInfo* m_pPageBitmapInfo;                   // not owned: the view's item list
    mutable std::map<TabSheetKey, wxBitmap> m_tabSheets; // drawn tab sheets; GUI thread
};
