// With a display: the module starts the toolkit for a host without one, and the shared icons
// become toolkit bitmaps on the GUI thread, decoded beforehand or on first use.
#include "FakeHost.h"
#include "FolderInEnvironment.h"
#include "TestDevices.h"

#include "JPCtrlData.h"
#include "JPIconTables.h"
#include "JPPictureCache.h"
#include "propdeck.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Each pixel's colour, or -1 where it is transparent.
std::vector<long> Pixels(const wxImage& image)
{
    std::vector<long> pixels;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            pixels.push_back(image.IsTransparent(x, y)
                                 ? -1
                                 : (long{image.GetRed(x, y)} << 16) |
                                       (long{image.GetGreen(x, y)} << 8) | image.GetBlue(x, y));
        }
    }
    return pixels;
}

bool Shows(const wxBitmap& bitmap, const char* image)
{
    const wxBitmap& picture = Pictures().Bitmap(JPIconTables::FindImage(image));
    return bitmap.IsOk() && picture.IsOk() &&
           Pixels(bitmap.ConvertToImage()) == Pixels(picture.ConvertToImage());
}

} // namespace

TEST(RuntimeBitmaps, MakesTheSharedIconsOnTheGUIThread)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    FolderInEnvironment preferences("XDG_CONFIG_HOME");
    TestDevices devices;
    FakeHost host(ServingDocument(ServerDocument({Device(L"lx6000")})));
    void* handle = nullptr;
    ASSERT_EQ(JP1_1BeginSession(host.Table(), &handle), 0u);
    ASSERT_NE(wxTheApp, nullptr);
    EXPECT_NE(wxImage::FindHandler(wxBITMAP_TYPE_JPEG), nullptr);
    EXPECT_NE(wxImage::FindHandler(wxBITMAP_TYPE_PNG), nullptr);
    while (JP1_1IsServerReady(handle) == 0)
        std::this_thread::yield();

    JPCtrlData& control = *GetGlobalData();
    EXPECT_TRUE(Shows(control.GetLockedBitmap(true), "vp_locked_focus"));
    EXPECT_TRUE(Shows(control.GetLockedBitmap(false), "vp_locked"));
    EXPECT_TRUE(Shows(control.GetUnlockedBitmap(false), "vp_unlocked"));
    EXPECT_TRUE(Shows(control.GetReripBitmap(true), "rerip_tri"));
    EXPECT_TRUE(Shows(control.GetCommonBitmap(0), "icon_frame"));
    // No booklet maker 3.0 on this server: the picture is made when first asked for.
    EXPECT_TRUE(Shows(control.GetBookletBitmap(0), "bookletmaker_sidepanel_art"));
    EXPECT_TRUE(Shows(JPCtrlData::LoadJPBitmap(99999), "defaulticon"));
    EXPECT_FALSE(control.GetCommonBitmap(46).IsOk());
    EXPECT_EQ(JPCtrlData::GetControlBitmapSize(), wxSize(40, 40));

    JP1_1EndSession(handle);
    JP1_1DllEnd();
    EXPECT_EQ(wxTheApp, nullptr);
}
