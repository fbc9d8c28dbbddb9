// One of each value control with its range label, margins in inches and in millimetres:
// pictures for people to look at (test-artifacts/ValueControlsTest/value-controls-inch.png and
// value-controls-mm.png).
#include "ValueControls.h"

#include "JPUIEditText.h"
#include "JPUIFloatSpin.h"
#include "JPUIMargin.h"
#include "JPUIScale.h"
#include "JPUISpinCtrl.h"
#include "JPUIUnitSize.h"

#include "Screenshot.h"

#include <wx/frame.h>
#include <wx/stattext.h>

// Puts one control of each kind into the container, fills or formats some of them, and saves the
// window as a picture twice, with the two margins switched to another unit in between. Little is
// asserted beyond the saving itself, as the pictures are meant to be judged by eye.
TEST_F(ValueControlTest, GalleryShowsEachControlWithItsRange)
{
    Open();
    Frame().SetSize(wxSize(620, 560));
    Container()->SetSize(Frame().GetClientSize());
    Add<JPUIEditText>(CStdStr<wchar_t>(L"*QnNotes31"), 257)->SetUISelection(wxString("Proof"));
    auto* density = Add<JPUIFloatSpin>(CStdStr<wchar_t>(L"*QnDensityLevel"), 257, 4);
    density->SetRangeFormat(L"(%s-%s)");
    Add<JPUISpinCtrl>(CStdStr<wchar_t>(L"*QnSets"), 257, 4104);
    Add<JPUIScale>(CStdStr<wchar_t>(L"*QnFitToPrint"), CStdStr<wchar_t>(L"*QnScale"));
    auto* gutter = Add<JPUIUnitSize>(CStdStr<wchar_t>(L"*QnGutter"), 257, 4,
                                     CStdStr<wchar_t>(L"Point"), CStdStr<wchar_t>(L"Inch"));
    gutter->SetRangeFormat(L"(%s-%s)");
    // Stored before the margin control is added, since nothing refreshes that control before the
    // first picture.
    ASSERT_EQ(Model().SetControlSetting(L"*QnTabShift", L"36850"), kModelResultOk);
    auto* margin = Add<JPUIMargin>(CStdStr<wchar_t>(L"*QnTabShift"), 257, /*showRange=*/true);
    auto* below = Add<JPUIMargin>(CStdStr<wchar_t>(L"*QnEdge"), 28, /*showRange=*/true);
    Container()->Layout();
    PumpEvents();
    EXPECT_FALSE(density->GetRangeUI()->GetLabel().empty());
    EXPECT_TRUE(SaveScreenshot(Frame(), "value-controls-inch"));

    for (JPUIMargin* each : {margin, below}) {
        // The unit is changed first, so that the refill from the control's setting shows the value
        // in millimetres.
        each->SetUIUnit(L"MM");
        each->SetUIFromControl();
    }
    // The new texts can differ in width, so the layout is done again before the second picture.
    Container()->Layout();
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(Frame(), "value-controls-mm"));
}
