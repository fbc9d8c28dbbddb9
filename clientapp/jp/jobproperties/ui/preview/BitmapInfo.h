#pragma once

#include "CStdString.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <vector>

struct SizeInfo;

// The items of a thumbnail view: the thumbnail size of each item (by item index) and the scale
// that turns page sizes into thumbnail sizes. Derived classes give an item its placeholder
// bitmap and make the finished thumbnail of a loaded image. Filled by the owner of the view,
// which it outlives; the view only reads it. The bitmap loader's thread calls the two GetBitmap
// operations while the GUI thread may read the sizes: neither may change the item list, and the
// list must not change while a loader runs for the view.
class BitmapInfo
{
public:
    BitmapInfo() = default;
    virtual ~BitmapInfo() = default;

    // The scale of a page of that size: width / height in single precision. A size without
    // height leaves the scale as it is.
    void InitScale(const wxSize& size);
    // A page size in page units as thumbnail pixels, each side rounded half up.
    wxSize GetScaledSize(int w, int h) const;
    // Inserts a size before the entry at `index` (0 to the number of entries; -1 appends) and
    // answers its index; -1, inserting nothing, for an index outside the list.
    int Insert(int index, const wxSize& size);
    int Add(const wxSize& size) { return Insert(-1, size); }
    // Removes an entry; an index outside the list removes nothing.
    void Delete(int index);
    // Removes the entries of an ascending list of indexes.
    void Deletes(const std::vector<int>& indexes);
    // Removes every entry; the scale stays.
    virtual void Reset();

    virtual CStdStr<wchar_t> GetTitle(int index);
    // The placeholder of an item whose image is not loaded: none here.
    virtual wxBitmap GetBitmap(int index);
    // The finished thumbnail of a loaded image: the image itself here.
    virtual wxBitmap GetBitmap(int index, const wxBitmap& image, const SizeInfo& size);

    // The thumbnail size and width of an item; (0, 0) and 0 for an index outside the list.
    wxSize GetSize(int index) const;
    int GetWidth(int index) const { return GetSize(index).x; }

    std::vector<wxSize> m_vSizes;
    float m_fScale = 1.0f;
};
