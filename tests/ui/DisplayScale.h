#pragma once

// What the display-scale tests share: the scale the run is meant for, and whether a bitmap holds
// the pixels of that scale at its logical size.
#include "JPPictureCache.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The scale the run is meant for: 2 under GDK_SCALE=2, else 1.
inline double ExpectedScale()
{
    const char* scale = std::getenv("GDK_SCALE");
    return scale != nullptr && std::strcmp(scale, "2") == 0 ? 2.0 : 1.0;
}

inline bool SamePixels(const wxBitmap& a, const wxBitmap& b)
{
    const wxImage left = a.ConvertToImage();
    const wxImage right = b.ConvertToImage();
    return left.GetSize() == right.GetSize() &&
           std::equal(left.GetData(), left.GetData() + left.GetWidth() * left.GetHeight() * 3,
                      right.GetData());
}

// The bitmap covers `logical` with `scale` times as many pixels and is marked with that scale.
inline testing::AssertionResult AtScale(const wxBitmap& bitmap, const wxSize& logical, double scale)
{
    if (!bitmap.IsOk())
        return testing::AssertionFailure() << "no bitmap";
    if (bitmap.GetScaleFactor() != scale)
        return testing::AssertionFailure() << "marked with scale " << bitmap.GetScaleFactor();
    if (bitmap.GetLogicalSize() != logical || bitmap.GetSize() != ScaledSize(logical, scale)) {
        return testing::AssertionFailure()
               << bitmap.GetWidth() << " x " << bitmap.GetHeight() << " pixels for "
               << logical.GetWidth() << " x " << logical.GetHeight();
    }
    return testing::AssertionSuccess();
}

// Whether `shown` holds, at the logical point `at`, the picture's pixels at its own scale drawn
// through its mask on `ground`: a picture drawn for the display, not a 1x one scaled up. Only the
// top `share` of the picture's rows is compared (a caption may cover the rest).
inline bool ShowsPictureAt(const wxBitmap& shown, const wxBitmap& picture, const wxPoint& at,
                           const wxColour& ground, double share = 1.0)
{
    const double scale = picture.GetScaleFactor();
    wxBitmap expected;
    expected.CreateWithDIPSize(picture.GetLogicalSize(), scale);
    {
        wxMemoryDC dc(expected);
        dc.SetBackground(wxBrush(ground));
        dc.Clear();
        dc.DrawBitmap(picture, 0, 0, /*useMask=*/true);
    }
    const wxImage want = expected.ConvertToImage();
    const wxImage have = shown.ConvertToImage();
    const wxPoint origin(static_cast<int>(at.x * scale), static_cast<int>(at.y * scale));
    if (origin.x + want.GetWidth() > have.GetWidth() ||
        origin.y + want.GetHeight() > have.GetHeight())
        return false;
    const int rows = static_cast<int>(want.GetHeight() * share);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < want.GetWidth(); ++x) {
            if (have.GetRed(origin.x + x, origin.y + y) != want.GetRed(x, y) ||
                have.GetGreen(origin.x + x, origin.y + y) != want.GetGreen(x, y) ||
                have.GetBlue(origin.x + x, origin.y + y) != want.GetBlue(x, y))
                return false;
        }
    }
    return true;
}
