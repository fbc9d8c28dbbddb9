// The pictures on a display of any scale: controls get bundles and show the bitmap rendered for
// the display's scale at the picture's logical size. CTest runs this program at scale 1 and, with
// GDK_SCALE=2, as on a 2x display; the logical sizes asserted are the same in both runs.
#include "DisplayScale.h"
#include "JobWindow.h"

#include "Screenshot.h"

#include "BmSizeGroupControl.h"
#include "CNNotebook.h"
#include "JPIconStore.h"
#include "JPIconTables.h"
#include "JPPictureCache.h"
#include "JPSpinButton.h"
#include "QnOptionIconImages.h"

#include <wx/statbmp.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int LockNoteEntry = 42;

// Walks the window tree depth first and appends to the caller's list, so a picture comes before
// anything inside it. Hidden windows are children too, so a caller that wants what is on screen
// has to filter the result.
void CollectPictures(wxWindow& window, std::vector<wxStaticBitmap*>& pictures)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* picture = dynamic_cast<wxStaticBitmap*>(child))
            pictures.push_back(picture);
        CollectPictures(*child, pictures);
    }
}

// The same walk for option controls. It also descends into an option it has just added, so an
// option nested in another is found as well.
void CollectOptions(wxWindow& window, std::vector<JPUIBase*>& options)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* option = dynamic_cast<JPUIBase*>(child))
            options.push_back(option);
        CollectOptions(*child, options);
    }
}

std::vector<JPUIBase*> Options(wxWindow& window)
{
    std::vector<JPUIBase*> options;
    CollectOptions(window, options);
    return options;
}

std::string Suffix(double scale)
{
    // An exact comparison is enough for runs at 1 and 2. Any other scale would be named "-1x" and
    // share a file name with the run at scale 1.
    return scale == 2.0 ? "-2x" : "-1x";
}

using DisplayScale = GuiTest;
using DisplayScaleWindow = JobWindowTest;

} // namespace

TEST_F(DisplayScale, RunsAtTheScaleItWasStartedFor)
{
    EXPECT_EQ(Frame().GetDPIScaleFactor(), ExpectedScale());
    EXPECT_EQ(Frame().GetContentScaleFactor(), ExpectedScale());
}

TEST_F(DisplayScale, AControlShowsThePictureRenderedAtTheScaleAtItsLogicalSize)
{
    // The expected picture is kept beside the bundle, so the pixels can be compared with a
    // rendering made straight from the source.
    struct Case
    {
        const char* name;
        wxBitmapBundle bundle;
        const SvgPicture* picture;
        wxSize logical;
    };
    JPCtrlData& data = *GetGlobalData();
    const SvgPicture* staple = FindOptionIconImage(4027);
    // The cases reach a bundle by different routes. The last two uses of picture 4027 differ in
    // size alone: 40x40 as an option icon and 22x22 when asked for smaller, which at scale 2 must
    // be 44x44 pixels.
    const Case cases[] = {
        {"lock note", data.GetCommonBundle(LockNoteEntry),
         JPIconStore::CommonPicture(LockNoteEntry),
         wxSize(JPIconStore::CommonPicture(LockNoteEntry)->width,
                JPIconStore::CommonPicture(LockNoteEntry)->height)},
        {"option icon", JPCtrlData::LoadJPBundle(4027), staple, wxSize(40, 40)},
        {"locked", data.GetCommonBundle(38), JPIconTables::FindImage("vp_locked"), wxSize(12, 12)},
        {"shown smaller", JPPictureCache::Bundle(staple, wxSize(22, 22)), staple, wxSize(22, 22)},
    };
    const double scale = Frame().GetDPIScaleFactor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked before the control is made, since the later size checks mean nothing for a
        // bundle without a picture.
        ASSERT_TRUE(c.bundle.IsOk());
        auto* control = new wxStaticBitmap(&Frame(), wxID_ANY, c.bundle);
        EXPECT_EQ(control->GetBestSize(), c.logical) << "laid out at its logical size";
        EXPECT_EQ(c.bundle.GetPreferredLogicalSizeFor(control), c.logical);
        const wxBitmap shown = control->GetBitmap();
        // At scale 2 the "locked" picture has 24x24 pixels and still reports a logical size of
        // 12x12, so the layout does not change with the display.
        EXPECT_EQ(shown.GetSize(), ScaledSize(c.logical, scale)) << "pixels for the display";
        EXPECT_EQ(shown.GetLogicalSize(), wxSize(c.logical));
        EXPECT_NE(shown.GetMask(), nullptr) << "masked as the bitmaps are";
        // Rendered at that size from the picture, not a smaller bitmap scaled up.
        EXPECT_TRUE(
            SamePixels(shown, Pictures().BitmapOfSize(c.picture, ScaledSize(c.logical, scale))));
        // The frame owns the control; destroying it here keeps the controls of earlier cases from
        // piling up in the frame.
        control->Destroy();
    }
}

TEST_F(DisplayScale, AComposedPictureIsComposedOncePerScale)
{
    // Counts the calls of the composing function. Three bitmaps are requested below, two of them
    // at the same size, and the count must end at 2: once for scale 2 and once for scale 1.
    int composed = 0;
    const wxBitmapBundle bundle =
        JPPictureCache::Composed(wxSize(10, 6), [&composed](double scale) {
            ++composed;
            wxImage image(ScaledSize(wxSize(10, 6), scale));
            // The scale passed to the bitmap marks its pixels as dense: 20x12 pixels at scale 2
            // give the logical size 10x6 checked below.
            return wxBitmap(image, -1, scale);
        });
    EXPECT_EQ(bundle.GetBitmap(wxSize(20, 12)).GetLogicalSize(), wxSize(10, 6));
    EXPECT_EQ(bundle.GetBitmap(wxSize(20, 12)).GetSize(), wxSize(20, 12));
    EXPECT_EQ(bundle.GetBitmap(wxSize(10, 6)).GetSize(), wxSize(10, 6));
    EXPECT_EQ(composed, 2);
    // A size with a zero side yields an invalid bundle even though the composing function is
    // empty, and so does a null picture.
    EXPECT_FALSE(JPPictureCache::Composed(wxSize(0, 6), {}).IsOk());
    EXPECT_FALSE(JPPictureCache::Bundle(nullptr).IsOk());
}

TEST_F(DisplayScale, TheBookletSheetIsDrawnInLogicalUnitsOntoThePixelsOfEachScale)
{
    const wxBitmap once = BmSizeGroupControl::GetBitmap(/*cover=*/false, /*binding=*/0);
    // Doubling the scale must double the pixels, 160x108 to 320x216, while the logical size stays
    // that of the sheet drawn without a scale argument.
    const wxBitmap twice = BmSizeGroupControl::GetBitmap(false, 0, 2.0);
    ASSERT_TRUE(once.IsOk());
    EXPECT_EQ(once.GetSize(), wxSize(160, 108));
    EXPECT_EQ(twice.GetLogicalSize(), once.GetSize());
    EXPECT_EQ(twice.GetSize(), once.GetSize() * 2);
    EXPECT_EQ(BmSizeGroupControl::GetBundle(false, 0).GetDefaultSize(), once.GetSize());
    EXPECT_TRUE(SaveScreenshot(twice.ConvertToImage(), "booklet-sheet-2x"));
}

TEST_F(DisplayScaleWindow, TheJobWindowShowsEveryPictureForTheDisplaysScale)
{
    Begin({{L"1", L"Report", {{L"QnFold", L"Half"}, {L"QnOutputOrder", L"Reverse"}}}}, L"KRD",
          UIFixture("option-controls.ppd"));
    JPFrame& frame = Build(1);
    // The pictures counted below must be shown on screen, so a group with option icons is selected
    // and its events are handled first.
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPFinishing"));
    PumpEvents();
    const double scale = frame.GetDPIScaleFactor();
    EXPECT_EQ(scale, ExpectedScale());

    std::vector<wxStaticBitmap*> pictures;
    CollectPictures(frame, pictures);
    int shown = 0;
    for (wxStaticBitmap* picture : pictures) {
        const wxBitmap bitmap = picture->GetBitmap();
        // Pictures on panels that are not selected, and controls without a bitmap, have nothing on
        // screen to check. The count after the loop makes sure that not everything was skipped.
        if (!picture->IsShownOnScreen() || !bitmap.IsOk())
            continue;
        ++shown;
        EXPECT_EQ(bitmap.GetScaleFactor(), scale) << "a picture not drawn for the display";
        EXPECT_EQ(bitmap.GetSize(), ScaledSize(bitmap.GetLogicalSize(), scale));
    }
    EXPECT_GT(shown, 0);

    // Each option icon keeps its window's room, filled with that room times the scale.
    int icons = 0;
    for (JPUIBase* option : Options(frame)) {
        // An id of -1 marks an option without an icon window, so there is no handle to look up.
        if (option->GetIconId() == -1)
            continue;
        auto* icon = dynamic_cast<wxStaticBitmap*>(option->GetUIHandle(option->GetIconId()));
        ASSERT_NE(icon, nullptr);
        const wxBitmap bitmap = icon->GetBitmap();
        if (!bitmap.IsOk())
            continue;
        ++icons;
        // Equal logical sizes mean that the bitmap fills its window exactly, neither cut off nor
        // leaving a margin.
        EXPECT_EQ(bitmap.GetLogicalSize(), icon->GetSize());
        EXPECT_EQ(bitmap.GetSize(), ScaledSize(icon->GetSize(), scale));
    }
    EXPECT_GT(icons, 0);

    // The job chooser's spin button, drawn for the display.
    const JPSpinButton* spin = frame.GetSpinButton();
    ASSERT_NE(spin, nullptr);
    // The spin button's picture is 33 wide and 2 less than the control's height, in logical units.
    EXPECT_TRUE(AtScale(spin->GetShownBitmap(), wxSize(33, spin->m_height - 2), scale));

    CNNotebook& notebook = *frame.GetNotebook();
    ASSERT_GT(notebook.GetImageCount(), 0);
    EXPECT_EQ(notebook.GetImageLogicalSize(&notebook, 0), wxSize(22, 22));
    EXPECT_EQ(notebook.GetImageBitmapFor(&notebook, 0).GetSize(),
              ScaledSize(wxSize(22, 22), scale));
    // The screen counts pixels; the window's rectangle is logical.
    frame.Refresh();
    // Refresh only marks the window as dirty; Update paints it at once, so the capture below does
    // not show stale contents.
    frame.Update();
    const wxRect logical = frame.GetScreenRect();
    // Rounded to a whole factor because the rectangle is made of integers. At scale 2 a window at
    // x 100 that is 800 wide is captured from pixel 200 over 1600 pixels.
    const int times = static_cast<int>(std::lround(scale));
    const wxRect pixels(logical.x * times, logical.y * times, logical.width * times,
                        logical.height * times);
    EXPECT_TRUE(SaveScreenshot(pixels, "job-window" + Suffix(scale)));
}
