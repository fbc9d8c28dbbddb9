// The watermark dialog: OK follows the text, the angle control and slider follow each other,
// colour or darkness, the position choice and fields in the model's unit, the preview box's size,
// the drawn text's place and size, and the preview's drag reaching the fields.
#include "WatermarkSession.h"

#include "Screenshot.h"
#include "UserInput.h"

#include "JPUIFloatSpin.h"
#include "JPUIRadioButton.h"
#include "WatermarkEvents.h"

#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>

// The dialog works on the caller's watermark through a plain pointer. In these tests the watermark
// is declared before the dialog and so outlives it.
TEST_F(WatermarkTest, OKFollowsWhetherTheTextIsEmpty)
{
    OpenDevice();
    std::unique_ptr<QnWatermark> watermark = NewWatermark(L"");
    JPDlgWatermark dialog(Id(), &Frame(), watermark.get(), L"Add Watermark");
    EXPECT_FALSE(IsOKEnabled(dialog));
    // Typing reaches both the button and the watermark at once, without OK being pressed.
    Enter(dialog, L"Text", "C");
    EXPECT_TRUE(IsOKEnabled(dialog));
    EXPECT_EQ(watermark->GetText(), L"C");
    Enter(dialog, L"Text", "");
    EXPECT_FALSE(IsOKEnabled(dialog));
    EXPECT_EQ(watermark->GetText(), L"");

    // An existing watermark opens with OK enabled.
    std::unique_ptr<QnWatermark> named = NewWatermark(L"COPY");
    JPDlgWatermark edit(Id(), &Frame(), named.get(), L"Edit Watermark");
    EXPECT_TRUE(IsOKEnabled(edit));
    EXPECT_EQ(Shown(edit, L"Text"), "COPY");
}

TEST_F(WatermarkTest, TheAngleControlAndSliderFollowEachOther)
{
    OpenDevice();
    std::unique_ptr<QnWatermark> watermark = NewWatermark();
    JPDlgWatermark dialog(Id(), &Frame(), watermark.get(), L"Edit Watermark");
    // The slider counts from 0 while angles start at -90, so its value is the angle plus 90: 0
    // degrees shows as 90, 45 as 135, and -90 as 0.
    EXPECT_EQ(dialog.GetAngleSlider()->GetValue(), 90);
    Enter(dialog, L"FontAngle", "45");
    EXPECT_EQ(watermark->GetAngle(), 45);
    EXPECT_EQ(dialog.GetAngleSlider()->GetValue(), 135);

    // Taken at 45 degrees, to be compared with the rectangle after the slide to -90.
    const wxRect before = dialog.GetPreview()->GetTextRect();
    Slide(dialog.GetAngleSlider(), 0);
    EXPECT_EQ(Item(dialog, L"FontAngle")->GetUISelection(), -90);
    EXPECT_EQ(watermark->GetAngle(), -90);
    EXPECT_EQ(dialog.GetAngleSlider()->GetValue(), 0);
    // The preview was drawn at the new angle: the unturned text keeps its extent.
    EXPECT_EQ(dialog.GetPreview()->GetTextRect().GetSize(), before.GetSize());
    EXPECT_NE(dialog.GetPreview()->GetTextRect().GetPosition(), before.GetPosition());
}

TEST_F(WatermarkTest, AColourShowsItsPartsOrItsDarkness)
{
    OpenDevice();
    std::unique_ptr<QnWatermark> watermark = NewWatermark();
    watermark->SetColor(0x787878);
    {
        // The inner scope closes the colour dialog before another device is opened below.
        JPDlgWatermark dialog(Id(), &Frame(), watermark.get(), L"Edit Watermark");
        for (const wchar_t* key : {L"FontColorRed", L"FontColorGreen", L"FontColorBlue"})
            EXPECT_EQ(Shown(dialog, key), "120") << key;
        EXPECT_NE(dialog.GetPickerButton(), nullptr);
        EXPECT_EQ(dialog.GetDarknessSlider(), nullptr);
        // 16 is 0x10 and replaces the middle byte alone: 0x787878 becomes 0x781078.
        Enter(dialog, L"FontColorGreen", "16");
        EXPECT_EQ(watermark->GetColor(), 0x781078);
        EXPECT_EQ(dialog.GetPreview()->GetFontColor(), wxColour(0x78, 0x10, 0x78));
    }

    OpenDevice("watermark-grey.pdd");
    std::unique_ptr<QnWatermark> grey = NewWatermark();
    grey->SetColor(0x787878);
    JPDlgWatermark dialog(Id(), &Frame(), grey.get(), L"Edit Watermark");
    // Darkness is the share missing from white: (255 - 120) / 255 is 0.529, shown as 53 percent.
    EXPECT_EQ(Shown(dialog, L"FontDarknessScale"), "53");
    EXPECT_EQ(dialog.GetDarknessSlider()->GetValue(), 53);
    EXPECT_EQ(Item(dialog, L"FontColorRed"), nullptr);
    // The preview draws with 128 in each part here, not with the 120 stored in the watermark.
    EXPECT_EQ(dialog.GetPreview()->GetFontColor(), wxColour(128, 128, 128));
    // The scale runs against brightness: 100 gives black and 0 gives white, whether it comes from
    // the slider or from the field.
    Slide(dialog.GetDarknessSlider(), 100);
    EXPECT_EQ(grey->GetColor(), 0x000000);
    Enter(dialog, L"FontDarknessScale", "0");
    EXPECT_EQ(grey->GetColor(), 0xFFFFFF);
    EXPECT_EQ(dialog.GetDarknessSlider()->GetValue(), 0);
}

TEST_F(WatermarkTest, WithoutPositionSupportTheStyleChoiceSetsItalicAndBold)
{
    // With this device the dialog has no position controls and offers a style choice instead.
    OpenDevice("watermark-grey.pdd");
    std::unique_ptr<QnWatermark> watermark = NewWatermark();
    JPDlgWatermark dialog(Id(), &Frame(), watermark.get(), L"Edit Watermark");
    EXPECT_EQ(Item(dialog, L"Position"), nullptr);
    EXPECT_EQ(Item(dialog, L"PosX"), nullptr);
    ASSERT_NE(Item(dialog, L"FontStyle"), nullptr);
    EXPECT_EQ(Item(dialog, L"FontStyle")->GetUISelection(), 0);
    // Entry 3 sets both italic and bold. Going on to entry 2 must clear italic again and keep
    // bold, so a pick writes both flags and does not merely add one.
    Pick(dialog, L"FontStyle", 3, wxEVT_CHOICE);
    EXPECT_TRUE(watermark->IsItalic());
    EXPECT_TRUE(watermark->IsBold());
    Pick(dialog, L"FontStyle", 2, wxEVT_CHOICE);
    EXPECT_FALSE(watermark->IsItalic());
    EXPECT_TRUE(watermark->IsBold());
    dialog.Show();
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(dialog, "watermark-dialog-grey"));
}

TEST_F(WatermarkTest, CentringAutomaticallyZeroesTheFieldsAndThePosition)
{
    OpenDevice();
    Model().SetDefaultUnit(L"Inch");
    std::unique_ptr<QnWatermark> watermark = NewWatermark();
    // Stored positions are points times 100 here: 7200 is 72 points, or 1.00 inch, and -3600 is
    // -0.50 inch.
    watermark->SetXPos(7200);
    watermark->SetYPos(-3600);
    JPDlgWatermark dialog(Id(), &Frame(), watermark.get(), L"Edit Watermark");
    // No choice is stored for the position: offsets other than zero open the dialog on entry 1,
    // with the fields enabled.
    EXPECT_EQ(Item(dialog, L"Position")->GetUISelection(), 1);
    EXPECT_TRUE(Item(dialog, L"PosX")->IsEnabled());
    EXPECT_EQ(Shown(dialog, L"PosX"), "1.00");
    EXPECT_EQ(Shown(dialog, L"PosY"), "-0.50");
    // Entry 0 centres the text. It zeroes the stored offsets as well as the fields, so the old
    // position is not kept for a later return to entry 1.
    Pick(dialog, L"Position", 0);
    EXPECT_EQ(watermark->GetXPos(), 0);
    EXPECT_EQ(watermark->GetYPos(), 0);
    EXPECT_FALSE(Item(dialog, L"PosX")->IsEnabled());
    EXPECT_FALSE(Item(dialog, L"PosY")->IsEnabled());
    EXPECT_EQ(Shown(dialog, L"PosX"), "0.00");

    // A centred watermark opens with the fields disabled.
    JPDlgWatermark centred(Id(), &Frame(), watermark.get(), L"Edit Watermark");
    EXPECT_EQ(Item(centred, L"Position")->GetUISelection(), 0);
    EXPECT_FALSE(Item(centred, L"PosY")->IsEnabled());
}

TEST_F(WatermarkTest, PositionFieldsShowTheModelsUnitAndWriteItsPoints)
{
    // One unit: the number format its field uses, what is typed, and the value the watermark must
    // then hold.
    struct Case
    {
        const wchar_t* unit;
        const wchar_t* format;
        const char* typed;
        int32_t stored; // points times the position factor
    };
    // 25 mm is 25 / 25.4 * 72 = 70.87 points, stored as 71 with a factor of 1. 1.50 inches is 108
    // points, stored as 10800 with a factor of 100.
    const Case cases[] = {{L"MM", L"%d", "25", 71}, {L"Inch", L"%0.2f", "1.50", 10800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit);
        OpenDevice();
        Model().SetDefaultUnit(c.unit);
        std::unique_ptr<QnWatermark> watermark = NewWatermark();
        JPDlgWatermark dialog(Id(), &Frame(), watermark.get(), L"Edit Watermark");
        auto* x = dynamic_cast<JPUIFloatSpin*>(Item(dialog, L"PosX"));
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->GetFormat(), c.format);
        // A new watermark is centred and its fields are disabled, so the custom position has to be
        // picked before anything can be typed.
        Pick(dialog, L"Position", 1);
        EXPECT_TRUE(x->IsEnabled());
        Enter(dialog, L"PosX", c.typed);
        EXPECT_EQ(watermark->GetXPos(), c.stored);
        EXPECT_EQ(watermark->GetYPos(), 0);
        // The comparison goes through std::wstring because comparing two wide literals directly
        // would compare their addresses.
        if (c.unit == std::wstring(L"MM")) {
            // The angle is changed behind the dialog's back, so the controls and the preview are
            // each told to read the watermark again before the picture is taken.
            watermark->SetAngle(30);
            dialog.SetUISettings();
            dialog.GetPreview()->UpdatePreview();
            dialog.Show();
            PumpEvents();
            EXPECT_TRUE(SaveScreenshot(dialog, "watermark-dialog-millimetres"));
        }
    }
}

// The fields show a position rounded to whole millimetres; what the dialog fills in itself never
// comes back into the watermark.
TEST_F(WatermarkTest, ARoundedPositionTheDialogShowsLeavesTheWatermarksPointsAlone)
{
    OpenDevice();
    Model().SetDefaultUnit(L"MM");
    std::unique_ptr<QnWatermark> watermark = NewWatermark();
    // Values that do not survive the rounding: 35 mm read back would be 99 points instead of 100,
    // and -18 mm would be -51 instead of -50.
    watermark->SetXPos(100); // 35.28 mm
    watermark->SetYPos(-50); // -17.64 mm
    JPDlgWatermark dialog(Id(), &Frame(), watermark.get(), L"Edit Watermark");
    EXPECT_EQ(Shown(dialog, L"PosX"), "35");
    EXPECT_EQ(Shown(dialog, L"PosY"), "-18");
    // Refills every field, then the angle controls after a change. Either could raise change
    // events of its own, and the points must come through both untouched.
    dialog.SetUISettings();
    watermark->SetAngle(45);
    dialog.SetAngleSettings();
    EXPECT_EQ(watermark->GetXPos(), 100);
    EXPECT_EQ(watermark->GetYPos(), -50);
}

// A host that works in points has its positions kept in points (factor 1) and shown in inches:
// the preview reads them with the watermark's own factor, as the fields do.
TEST_F(WatermarkTest, APointHostsPositionReadsTheSameInThePreviewAndTheFields)
{
    OpenDevice();
    Model().SetDefaultUnit(L"Point");
    std::unique_ptr<QnWatermark> watermark = NewWatermark();
    // With a factor of 1, 72 is already one inch; divided by 100 as in the inch case it would come
    // out as less than a hundredth of an inch.
    watermark->SetXPos(72);
    watermark->SetYPos(-72);
    ASSERT_EQ(watermark->GetFactor(), 1);
    JPDlgWatermark dialog(Id(), &Frame(), watermark.get(), L"Edit Watermark");
    JPWMPreview& preview = *dialog.GetPreview();
    ASSERT_EQ(preview.m_strUnit, L"Inch");
    EXPECT_EQ(Shown(dialog, L"PosX"), "1.00");
    EXPECT_EQ(Shown(dialog, L"PosY"), "-1.00");
    // The preview writes the number without trailing zeros, so it reads 1 where the field reads
    // 1.00.
    EXPECT_EQ(preview.GetPosUISetting(watermark->GetXPos()), L"1");
    EXPECT_EQ(preview.GetPosUISetting(watermark->GetYPos()), L"-1");
    // Drawn an inch right of where a centred watermark stands.
    watermark->SetAngle(0);
    preview.UpdatePreview();
    const int shifted = preview.GetTextRect().x;
    watermark->SetXPos(0);
    preview.UpdatePreview();
    // The paper size is in hundredths of a point, so 61200 is 612 points. On a page drawn 153
    // pixels wide, the 72 points would come to 18 pixels; two pixels are allowed for rounding.
    const double paperWidthPt = preview.m_wxPaperSize.x / 100.0;
    EXPECT_NEAR(shifted - preview.GetTextRect().x,
                72 * preview.GetBitmapSize().x / paperWidthPt, 2.0);
}

// The box size is computed from its two arguments alone, so this test needs neither a session nor
// a window.
TEST(WatermarkDialogLayout, ThePreviewBoxFollowsTheTopRowAndThePapersProportions)
{
    // The height of the top row, the paper, and the box expected for them.
    struct Case
    {
        int topRow;
        wxSize paper;
        wxSize box;
    };
    // Below a top row of 180 the box is 180 high; from 180 on it is the row less 10, so 180 gives
    // 170 and 290 gives 280. Landscape and square papers get a width of nine tenths of the height:
    // 162, 153, 252. Portrait ones follow the paper: 180 * 61200 / 79200 is 139.
    const Case cases[] = {
        {120, {79200, 61200}, {162, 180}},
        {179, {61200, 61200}, {162, 180}},
        {180, {79200, 61200}, {153, 170}},
        {290, {79200, 79200}, {252, 280}},
        // A portrait paper: as high, as wide as its proportions.
        {120, {61200, 79200}, {139, 180}},
        {290, {61200, 79200}, {216, 280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topRow << " " << c.paper.x << " x " << c.paper.y);
        EXPECT_EQ(JPDlgWatermark::PreviewBoxSize(c.topRow, c.paper), c.box);
    }
}

TEST_F(WatermarkTest, ThePreviewPageFitsTheBoxsWidthWithThePapersProportions)
{
    for (const wchar_t* pageSize : {L"LedgerWide", L"Letter"}) {
        SCOPED_TRACE(testing::Message() << pageSize);
        OpenDevice();
        // The page size is set before the dialog is built, because the preview takes its paper
        // from the model.
        ASSERT_GE(Model().SetControlSetting(L"*PageSize", pageSize), 0);
        std::unique_ptr<QnWatermark> watermark = NewWatermark();
        JPDlgWatermark dialog(Id(), &Frame(), watermark.get(), L"Edit Watermark");
        JPWMPreview* preview = dialog.GetPreview();
        const wxSize paper = JPDlgWatermark::GetPreviewPaperSize(Id());
        EXPECT_EQ(paper.x > paper.y, pageSize == std::wstring(L"LedgerWide")) << paper.x;
        EXPECT_GE(preview->GetSize().y, 180);
        const wxSize bitmap = preview->GetBitmapSize();
        // The page is 8 pixels narrower than the preview window; its height then follows from the
        // paper, with a little room for rounding to whole pixels.
        EXPECT_EQ(bitmap.x, preview->GetSize().x - 8);
        EXPECT_NEAR(static_cast<double>(bitmap.y) / bitmap.x,
                    static_cast<double>(paper.y) / paper.x, 0.03);
    }
}

TEST_F(WatermarkTest, TheDrawnTextIsCentredOnThePage)
{
    OpenDevice();
    std::unique_ptr<QnWatermark> watermark = NewWatermark(L"CONFIDENTIAL");
    watermark->SetFontSize(60);
    // Level, slanted, upright and turned the other way: a mistake in the sign or the pivot of the
    // rotation would show in at least one of these.
    for (const int angle : {0, 30, 90, -45}) {
        SCOPED_TRACE(angle);
        watermark->SetAngle(angle);
        JPDlgWatermark dialog(Id(), &Frame(), watermark.get(), L"Edit Watermark");
        const wxImage page = dialog.GetPreview()->GetPageBitmap().ConvertToImage();
        // The centre of the darker pixels lies on the page centre.
        double sumX = 0;
        double sumY = 0;
        int count = 0;
        for (int y = 0; y < page.GetHeight(); ++y) {
            for (int x = 0; x < page.GetWidth(); ++x) {
                // Counts pixels clearly darker than the page, so faint edge pixels do not pull the
                // centre about.
                if (page.GetRed(x, y) < 200) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
            }
        }
        // Guards the divisions below, and rejects a page on which hardly anything was drawn.
        ASSERT_GT(count, 20);
        SCOPED_TRACE(testing::Message() << sumX / count << ", " << sumY / count << " in "
                                        << page.GetWidth() << " x " << page.GetHeight());
        // Along the baseline the ink is centred; across it, capitals sit above the line's
        // descent, within a third of the line.
        const double dx = sumX / count - page.GetWidth() / 2.0;
        const double dy = sumY / count - page.GetHeight() / 2.0;
        const double radians = angle * 3.14159265358979323846 / 180;
        // Projects the offset onto the baseline. Image rows grow downwards while angles turn
        // anticlockwise, hence the minus sign; at 90 degrees only the vertical offset remains.
        EXPECT_NEAR(dx * std::cos(radians) - dy * std::sin(radians), 0.0, 2.0);
        EXPECT_LT(std::hypot(dx, dy), dialog.GetPreview()->GetTextRect().height / 3.0);
        if (angle == 0) {
            // For level text the rectangle itself can be compared with the page centre, which is
            // stricter than judging by the ink.
            const wxRect text = dialog.GetPreview()->GetTextRect();
            EXPECT_NEAR(text.x + text.width / 2.0, page.GetWidth() / 2.0, 1.0);
            EXPECT_NEAR(text.y + text.height / 2.0, page.GetHeight() / 2.0, 1.0);
            // One logical unit is one point of paper: the line is about 1.2 em high.
            EXPECT_GT(text.height, 60 * page.GetHeight() / 792.0);
            EXPECT_LT(text.height, 1.4 * 60 * page.GetHeight() / 792.0);
        }
    }
}

TEST_F(WatermarkTest, TheTextsCapitalsAreAsHighAsTheSizeInPointsOfPaperMakesThem)
{
    OpenDevice();
    // An H has a flat top and foot and no descender, so the rows holding ink give the height of
    // the capitals directly.
    std::unique_ptr<QnWatermark> watermark = NewWatermark(L"HHHH");
    for (const int size : {60, 120}) {
        SCOPED_TRACE(size);
        watermark->SetFontSize(size);
        watermark->SetAngle(0);
        JPDlgWatermark dialog(Id(), &Frame(), watermark.get(), L"Edit Watermark");
        const wxImage page = dialog.GetPreview()->GetPageBitmap().ConvertToImage();
        // Start values that any dark pixel corrects; on a page without ink, bottom stays below top
        // and the assertion after the loop stops the test.
        int top = page.GetHeight();
        int bottom = -1;
        for (int y = 0; y < page.GetHeight(); ++y) {
            for (int x = 0; x < page.GetWidth(); ++x) {
                // A stricter limit than in the centring test, because half-covered edge rows would
                // make the letters look taller.
                if (page.GetRed(x, y) < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_GE(bottom, top);
        // The face's capitals are 0.73 em high; the page is 792 points of paper high.
        const double em = size * page.GetHeight() / 792.0;
        EXPECT_NEAR((bottom - top + 1) / em, 0.73, 0.08)
            << bottom - top + 1 << " pixels in a page " << page.GetHeight() << " high";
    }
}

TEST_F(WatermarkTest, DraggingTheTextOutOfTheWindowAndBackKeepsTheDragAndFillsTheFields)
{
    OpenDevice();
    Model().SetDefaultUnit(L"Inch");
    std::unique_ptr<QnWatermark> watermark = NewWatermark(L"DRAFT");
    auto* dialog = new JPDlgWatermark(Id(), &Frame(), watermark.get(), L"Edit Watermark");
    dialog->Show();
    PumpEvents();
    JPWMPreview* preview = dialog->GetPreview();
    const wxRect text = preview->GetTextRect();
    // The text's rectangle is relative to the page, so the page's offset within the window is
    // added before converting to screen coordinates.
    const wxPoint centre = preview->ClientToScreen(preview->GetOffset() + text.GetPosition() +
                                                   wxPoint(text.width / 2, text.height / 2));
    wxUIActionSimulator mouse;
    MoveMouseTo(centre);
    // The simulator moves the real pointer, so events are pumped after each step to let the
    // preview see it before the next one.
    PumpEvents();
    mouse.MouseDown();
    PumpEvents();
    // Code 1 is a drag that moves the text, 3 is one that turns it by its right part, and 0 means
    // that no drag is going on.
    EXPECT_EQ(preview->GetHitCode(), 1);
    // Beyond the top right corner: the moves made there reach the preview only while it holds the
    // mouse capture.
    const wxPoint outside = preview->GetScreenRect().GetTopRight() + wxPoint(40, -20);
    MoveMouseTo(centre + wxPoint(10, 0));
    MoveMouseTo(outside);
    PumpEvents();
    EXPECT_EQ(preview->GetHitCode(), 1) << "the drag ended outside the window";
    // Ends 20 pixels right of the start and 15 above it. Both offsets must come out positive, so a
    // stored Y grows upwards although screen rows grow downwards.
    const wxPoint back = centre + wxPoint(20, -15);
    MoveMouseTo(back);
    PumpEvents();
    mouse.MouseUp();
    PumpEvents();
    EXPECT_EQ(preview->GetHitCode(), 0);
    // A capture kept after the button is released would go on taking the mouse from other windows.
    EXPECT_FALSE(preview->HasCapture());
    EXPECT_GT(watermark->GetXPos(), 0);
    EXPECT_GT(watermark->GetYPos(), 0);
    // Dragging a centred text switches the choice to the custom position, as an offset other than
    // zero requires.
    EXPECT_EQ(Item(*dialog, L"Position")->GetUISelection(), 1);
    wxString x;
    Item(*dialog, L"PosX")->GetUISetting(x);
    // The field's setting is read in the stored unit. It holds a rounded value, so it may differ
    // from the watermark by up to 100, which is one point.
    EXPECT_NEAR(std::wcstol(x.wc_str(), nullptr, 10), watermark->GetXPos(), 100);
    EXPECT_TRUE(SaveScreenshot(*dialog, "watermark-dialog-dragged"));
}

TEST_F(WatermarkTest, TurningTheTextInThePreviewMovesTheAngleControlAndSlider)
{
    OpenDevice();
    std::unique_ptr<QnWatermark> watermark = NewWatermark(L"DRAFT");
    JPDlgWatermark dialog(Id(), &Frame(), watermark.get(), L"Edit Watermark");
    // Does what the preview does when the text is turned: the angle goes into the watermark first,
    // and the event merely says that it changed. The dialog reads the new value from the
    // watermark.
    watermark->SetAngle(30);
    wxCommandEvent turned(wxEVT_COMMAND_WATERMARK_ANGLE, dialog.GetPreview()->GetId());
    dialog.GetEventHandler()->ProcessEvent(turned);
    EXPECT_EQ(Item(dialog, L"FontAngle")->GetUISelection(), 30);
    EXPECT_EQ(dialog.GetAngleSlider()->GetValue(), 120);
}

TEST_F(WatermarkTest, EveryMoveStepIsToldButATurnOnlyWhenTheAngleChanges)
{
    OpenDevice();
    std::unique_ptr<QnWatermark> watermark = NewWatermark(L"DRAFT");
    // The preview stands directly in the frame, without the dialog. Command events travel up to
    // the parent, so the frame can count them.
    auto* preview = new JPWMPreview(Id(), &Frame(), wxSize(256, 331), /*centerPage=*/false, true,
                                    true, wxNO_BORDER);
    // The watermark and the paper have to be set before the bitmap is sized, and the page drawn
    // before the text's rectangle is read.
    preview->m_pWatermark = watermark.get();
    preview->m_wxPaperSize = wxSize(61200, 79200);
    preview->SetBitmapSize(/*fitWidth=*/false);
    preview->UpdatePreview();
    int moves = 0;
    int turns = 0;
    Frame().Bind(wxEVT_COMMAND_WATERMARK_POSITION, [&moves](wxCommandEvent&) { ++moves; });
    Frame().Bind(wxEVT_COMMAND_WATERMARK_ANGLE, [&turns](wxCommandEvent&) { ++turns; });
    // Feeds mouse events straight to the preview, with the button reported as down except on
    // release. The page is not centred, so positions taken from the text's rectangle are used
    // without an offset.
    const auto send = [preview](wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        preview->GetEventHandler()->ProcessEvent(event);
    };
    const wxRect text = preview->GetTextRect();
    const wxPoint middle = text.GetPosition() + wxPoint(text.width / 2, text.height / 2);
    send(wxEVT_LEFT_DOWN, middle);
    ASSERT_EQ(preview->GetHitCode(), 1);
    // Two motions to the point where the drag began: each is announced although the position stays
    // 0.
    send(wxEVT_MOTION, middle);
    send(wxEVT_MOTION, middle);
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(watermark->GetXPos(), 0);
    send(wxEVT_LEFT_UP, middle);

    // The right part, turned beyond the vertical: one event, then none while it stays at 90.
    const wxPoint right(text.GetRight() - 2, middle.y);
    send(wxEVT_LEFT_DOWN, right);
    ASSERT_EQ(preview->GetHitCode(), 3);
    // Both points lie left of the middle and above it, at about 117 and 127 degrees. The angle
    // stops at 90 for each, so the second motion changes nothing and sends no event.
    send(wxEVT_MOTION, middle + wxPoint(-40, -80));
    send(wxEVT_MOTION, middle + wxPoint(-60, -80));
    EXPECT_EQ(watermark->GetAngle(), 90);
    EXPECT_EQ(turns, 1);
    send(wxEVT_LEFT_UP, middle + wxPoint(-60, -80));
    // The dialog's preview never builds its tooltip.
    EXPECT_TRUE(preview->GetTooltipText().empty());
}
