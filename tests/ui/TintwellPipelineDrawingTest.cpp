// The expert colour dialog's drawn pipeline by option state: its own painting is drawn into a
// white bitmap and probed at places taken from its point lists; a screen picture of each state is
// saved for review. Also the device-link names' tooltips and the arrow map's single build.
#include "TintwellSession.h"

#include "Canvas.h"
#include "EventPump.h"
#include "ModalTesting.h"
#include "Screenshot.h"

#include "fillPanel.h"

#include <wx/tooltip.h>

namespace {

using TintwellPipeline::ArrowMap;
using TintwellPipeline::PointList;
using TintwellPipeline::xyPoint;

// Compared with pixels read back from the canvas. The next test ties these two values to the named
// colours, so a different colour database fails there first and not as a puzzling probe.
const wxColour Blue(0, 0, 255);
const wxColour Gray(128, 128, 128);
// The canvas starts out white, so this value at a probe means that nothing was drawn there.
const wxColour Background(255, 255, 255);

// Uses the coordinates only and ignores a point's third member. Halving drops an odd pixel, which
// is harmless on a horizontal or vertical line.
wxPoint Middle(const xyPoint& from, const xyPoint& to)
{
    return wxPoint((from.x + to.x) / 2, (from.y + to.y) / 2);
}

class PipelineDrawing : public TintwellTest
{
protected:
    // The dialog's own painting, without its child windows.
    static Canvas Paint(TintwellExpertDlg& dialog)
    {
        // The canvas has the size of the client area, so points from the arrow map can be used as
        // pixel positions without conversion.
        const wxSize size = dialog.GetClientSize();
        Canvas canvas(size.x, size.y);
        dialog.PaintPipeline(canvas.DC());
        return canvas;
    }
    static wxColour PaintedAt(TintwellExpertDlg& dialog, const wxPoint& at)
    {
        // Paints the whole pipeline afresh for a single pixel. Tests that probe several places in
        // one state keep one Canvas instead.
        return Paint(dialog).At(at.x, at.y);
    }
    // Runs the dialog modally around `act`, which sees it painted once.
    static void Run(TintwellExpertDlg& dialog, const std::function<void()>& act)
    {
        // A failed ASSERT inside `act` returns from `act` only, so EndModal below still runs and
        // the test does not hang in the modal loop.
        RunModal(dialog, [&] {
            EXPECT_TRUE(PumpUntil([&] { return dialog.IsArrowMapCreated(); }));
            act();
            dialog.EndModal(wxID_CANCEL);
        });
    }
    static void Shoot(TintwellExpertDlg& dialog, const std::string& name)
    {
        // Lets pending repaints and layout changes from the last choice happen first, so the
        // picture shows the current state.
        PumpEvents();
        EXPECT_TRUE(SaveScreenshot(dialog, name));
    }
};

TEST_F(PipelineDrawing, TheNamedColoursAreTheDatabasesBlueAndGray)
{
    EXPECT_EQ(wxColour(wxS("blue")), Blue);
    EXPECT_EQ(wxColour(wxS("gray")), Gray);
}

TEST_F(PipelineDrawing, AnRGBDeviceLinkDrawsTheBranchAndDropsTheSeparationPath)
{
    TintwellSetup setup;
    setup.links = DeviceLinks{{{L"AdobeRGB", L"Gloss"}, L"Adobe to Gloss"}};
    const long id = Open(setup);
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    Run(dialog, [&] {
        // References into the dialog's own map stay good across the choices below, because the map
        // is built once and not replaced.
        const ArrowMap& map = dialog.GetArrowMap();
        const PointList& separation = map.rgbSeparationPipe;
        const PointList& link = map.deviceLinkPipe;
        ASSERT_GE(separation.size(), 9u);
        ASSERT_GE(link.size(), 4u);
        // Above the simulation, from the separation's branch across to its left.
        const wxPoint acrossSeparation = Middle(separation[3], separation[4]);
        // Takes the x of the link's last point and goes 20 pixels above its last point but one, a
        // place on the branch before it reaches the simulation.
        const wxPoint aboveSimulation(link.back().x, link[link.size() - 2].y - 20);
        // Probed before the link is chosen: the pipe has to be there first, or finding the
        // background later would prove nothing.
        EXPECT_EQ(PaintedAt(dialog, acrossSeparation), Gray) << "separation to the output";
        Shoot(dialog, "pipeline-without-device-link");

        Choose(dialog, RGBSource, "Adobe RGB");
        ASSERT_EQ(dialog.GetRGBDeviceLinkProfile(), L"Adobe to Gloss");
        Canvas painted = Paint(dialog);
        EXPECT_EQ(painted.At(acrossSeparation.x, acrossSeparation.y), Background);
        EXPECT_EQ(painted.At(aboveSimulation.x, aboveSimulation.y), Blue)
            << "the branch runs on down into the simulation";
        const wxPoint caption = map.rgbLinkTextPos;
        bool captionDrawn = false;
        // Text is smoothed at its edges, so no single pixel can be relied on. One pixel of the
        // caption's exact colour within 200 by 40 of its position is enough.
        for (const wxPoint& pixel : painted.PixelsOf(wxColour(70, 70, 240)))
            captionDrawn = captionDrawn || wxRect(caption, wxSize(200, 40)).Contains(pixel);
        EXPECT_TRUE(captionDrawn) << "Device Link Profile In Use";
        // The map's filler requests and the dialog's filler windows run in parallel, so one index
        // serves both. Fillers of the separation have to vanish with the item they lead into.
        for (std::size_t i = 0; i < map.fillers.size(); ++i) {
            if (map.fillers[i].key == L"*QnRGBSep") {
                EXPECT_FALSE(dialog.GetFillers()[i]->IsShown()) << "filler " << i;
            }
        }
        Shoot(dialog, "pipeline-rgb-device-link");
    });
}

TEST_F(PipelineDrawing, BlackOverprintOffStopsShortWithAnUpArrowAndOnMeetsTheBlackRow)
{
    const long id = Open();
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    Run(dialog, [&] {
        // A reference, not a copy, since the test reads the list's last point again after each
        // choice.
        const PointList& overprint = dialog.GetArrowMap().blackOverprintPipe;
        ASSERT_EQ(overprint.size(), 8u);
        const int xr = overprint[5].x;
        const int k = dialog.GetArrowMap().pureBlackPipe.front().y;
        // Off ends the pipe at k + 10, so k + 4 lies in the gap under the black row and k + 14 on
        // the pipe just below the arrow. On, the pipe runs up to k and covers both places.
        const wxPoint belowBlackRow(xr, k + 4);
        const wxPoint belowArrow(xr, k + 14);
        struct Step
        {
            const char* choice;
            xyPoint end;
            wxColour belowBlackRow;
            wxColour belowArrow;
            const char* picture;
        };
        // Off and Text come twice, so that the end point has to move back and forth correctly. A
        // change that only worked from the initial state, or added up, would fail in the second
        // round.
        const Step steps[] = {
            {"Off", {xr, k + 10, 3}, Background, Gray, "pipeline-overprint-off"},
            {"Text", {xr, k, 0}, Blue, Blue, "pipeline-overprint-on"},
            {"Off", {xr, k + 10, 3}, Background, Gray, nullptr},
            {"Text", {xr, k, 0}, Blue, Blue, nullptr},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.choice);
            Choose(dialog, Overprint, step.choice);
            Canvas painted = Paint(dialog);
            EXPECT_EQ(overprint.back(), step.end);
            EXPECT_EQ(painted.At(belowBlackRow.x, belowBlackRow.y), step.belowBlackRow);
            EXPECT_EQ(painted.At(belowArrow.x, belowArrow.y), step.belowArrow);
            if (step.picture != nullptr)
                Shoot(dialog, step.picture);
        }
    });
}

TEST_F(PipelineDrawing, PureBlackWithOverprintLeavesTheFirstSegmentGrayAndEightPixelsShort)
{
    const long id = Open();
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    Run(dialog, [&] {
        const PointList& path = dialog.GetArrowMap().pureBlackPipe;
        ASSERT_EQ(path.size(), 8u);
        // The first segment ends 8 pixels early when both options are on. If path[1].x is 100, the
        // line stops at 92: `first` is the middle of what remains, and `gap` at 96 is the middle
        // of the missing piece.
        const wxPoint first = Middle(path[0], xyPoint{path[1].x - 8, path[1].y, 0});
        const wxPoint gap(path[1].x - 4, path[1].y);
        const wxPoint toBranch = Middle(path[6], path[7]);
        struct Case
        {
            const char* pureBlack;
            const char* overprint;
            wxColour first;
            wxColour gap;
            wxColour toBranch;
        };
        // Only both options together shorten the segment. With pure black alone it is blue to its
        // end, and with both off it is gray to its end, so the gap is not simply a sign of an
        // inactive path.
        const Case cases[] = {
            {"Text", "Text", Gray, Background, Blue},
            {"Text", "Off", Blue, Blue, Blue},
            {"Off", "Off", Gray, Gray, Gray},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.pureBlack) + " " + c.overprint);
            Choose(dialog, PureBlack, c.pureBlack);
            Choose(dialog, Overprint, c.overprint);
            Canvas painted = Paint(dialog);
            EXPECT_EQ(painted.At(first.x, first.y), c.first);
            EXPECT_EQ(painted.At(gap.x, gap.y), c.gap);
            EXPECT_EQ(painted.At(toBranch.x, toBranch.y), c.toBranch);
        }
        // The last case left both options off, so they are set again for the picture.
        Choose(dialog, PureBlack, "Text");
        Choose(dialog, Overprint, "Text");
        Shoot(dialog, "pipeline-pure-black-and-overprint");
    });
}

TEST_F(PipelineDrawing, SpotColourMatchingOnTakesTheSpotRowThroughItsItemAndOffIntoTheSimulation)
{
    const long id = Open();
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    Run(dialog, [&] {
        const PointList& spot = dialog.GetArrowMap().spotPipe;
        ASSERT_EQ(spot.size(), 10u);
        const wxPoint upToSimulation = Middle(spot[2], spot[3]);
        // Four pixels before the point where the pipe enters the item, so the probe lies on the
        // pipe and not on the item's edge.
        const wxPoint intoItem(spot[7].x - 4, spot[7].y);
        const wxPoint outOfItem = Middle(spot[8], spot[9]);
        struct Case
        {
            const char* choice;
            wxColour upToSimulation;
            wxColour intoItem;
            wxColour outOfItem;
            const char* picture;
        };
        // On, the line up to the simulation is absent and the row is blue into and out of the
        // item. Off, the blue line goes up instead, the way into the item is empty, and the way
        // out stays as a gray, inactive pipe.
        const Case cases[] = {
            {"On", Background, Blue, Blue, "pipeline-spot-matching-on"},
            {"Off", Blue, Background, Gray, "pipeline-spot-matching-off"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.choice);
            Choose(dialog, SpotColors, c.choice);
            Canvas painted = Paint(dialog);
            EXPECT_EQ(painted.At(upToSimulation.x, upToSimulation.y), c.upToSimulation);
            EXPECT_EQ(painted.At(intoItem.x, intoItem.y), c.intoItem);
            EXPECT_EQ(painted.At(outOfItem.x, outOfItem.y), c.outOfItem);
            Shoot(dialog, c.picture);
        }
    });
}

TEST_F(PipelineDrawing, AHiddenSimulationSpeedLeavesItsPipeAcrossTheItemWithoutArrows)
{
    const long id = Open();
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    Run(dialog, [&] {
        const PointList& speed = dialog.GetArrowMap().simSpeedPipe;
        ASSERT_EQ(speed.size(), 3u);
        // Four pixels above the pipe's second point, where the arrow into the item is widest
        // enough to be hit; without arrows the place is empty.
        const wxPoint arrowBase(speed[1].x, speed[1].y - 4);
        const wxPoint acrossItem(speed[1].x + 20, speed[1].y);
        EXPECT_EQ(PaintedAt(dialog, arrowBase), Blue);
        EXPECT_EQ(PaintedAt(dialog, acrossItem), Background) << "the item covers its place";

        Choose(dialog, Simulation, "None");
        ASSERT_FALSE(IsShownItem(dialog, SimSpeed));
        Canvas painted = Paint(dialog);
        EXPECT_EQ(painted.At(arrowBase.x, arrowBase.y), Background);
        EXPECT_EQ(painted.At(acrossItem.x, acrossItem.y), Blue);
        // The third entry of this list is not a place: its x holds the index of the pipe's filler
        // in the dialog's list of fillers.
        const int filler = dialog.GetArrowMap().simSpeedPipe[2].x;
        EXPECT_FALSE(dialog.GetFillers()[static_cast<std::size_t>(filler)]->IsShown());
        Shoot(dialog, "pipeline-simulation-speed-hidden");
    });
}

TEST_F(PipelineDrawing, OnlyTheRGBRowIsLabelledWhenOutputSpotAndPureBlackAreHidden)
{
    const long id = Open();
    // Hidden before the dialog is built, as the rows and their labels are fixed by its
    // constructor.
    for (const wchar_t* key : {L"*QnOutProfile", SpotColors, PureBlack})
        Model().SetControlHidden(key, true);
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    ASSERT_EQ(dialog.GetRowLabels(), (std::vector<CStdStr<wchar_t>>{L"RGB"}));
    const int h = dialog.GetRowBitmapHeight();
    const wxImage painted = Paint(dialog).Image();
    // The labels stand left of the bitmaps, each beside its own row.
    const auto inked = [&](int top) {
        // Any pixel with a red part below 128 in the 35 columns at the left counts as ink, over
        // the full height h of the row that starts at `top`.
        for (int y = top; y < top + h; ++y) {
            for (int x = 0; x < 35; ++x) {
                if (painted.GetRed(x, y) < 128)
                    return true;
            }
        }
        return false;
    };
    // The first row starts at 40, the grid's border of 20 plus the row's own 20. The next would
    // start h + 40 lower, so with h = 44 the two bands start at 40 and 124.
    EXPECT_TRUE(inked(40)) << "RGB";
    EXPECT_FALSE(inked(40 + h + 40)) << "no CMYK row";
}

TEST_F(PipelineDrawing, TheArrowMapIsBuiltOnceAndKeptWhenItemsHideLater)
{
    TintwellSetup setup;
    setup.links = DeviceLinks{{{L"AdobeRGB", L"Gloss"}, L"Adobe to Gloss"}};
    const long id = Open(setup);
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    // No modal loop is needed here, because the first painting builds the map itself.
    Paint(dialog);
    // A copy, because a reference would compare the map with itself in the checks below and could
    // not show a change.
    const ArrowMap before = dialog.GetArrowMap();
    const std::size_t fillers = dialog.GetFillers().size();
    Choose(dialog, RGBSource, "Adobe RGB"); // hides the colour rendering and the separation
    Choose(dialog, Simulation, "None");      // hides the simulation speed
    Paint(dialog);
    Paint(dialog);
    // The choices hide items whose places the pipes were computed from. A rebuild would use those
    // changed places, so the count and the unchanged point lists are checked together.
    EXPECT_EQ(dialog.GetArrowMapBuildCount(), 1);
    EXPECT_EQ(dialog.GetFillers().size(), fillers);
    EXPECT_EQ(dialog.GetArrowMap().deviceLinkPipe, before.deviceLinkPipe);
    EXPECT_EQ(dialog.GetArrowMap().simSpeedPipe, before.simSpeedPipe);
    EXPECT_EQ(dialog.GetArrowMap().mainPipe, before.mainPipe);
}

TEST_F(PipelineDrawing, AShortenedProfileNameShowsInFullAsTooltipAndNoStaleTooltipReturns)
{
    const std::wstring longName =
        L"Adobe RGB (1998) to Gloss Coated Fogra 39, heavy black, version 2026-12";
    // One source has a name too long for its space and the other a short one, so a change of
    // source switches the tooltip's reason on and off.
    TintwellSetup setup;
    setup.links = DeviceLinks{{{L"AdobeRGB", L"Gloss"}, longName},
                              {{L"sRGB", L"Gloss"}, L"sRGB link"}};
    const long id = Open(setup);
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    // Hands the motion straight to the dialog's handlers, which run before ProcessEvent returns,
    // so the tooltip can be read at once and no real pointer is moved.
    const auto moveTo = [&](const wxPoint& at) {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(at);
        dialog.GetEventHandler()->ProcessEvent(motion);
    };
    // A dialog without a tooltip object and one with an empty text both read as empty.
    const auto tip = [&]() -> wxString {
        return dialog.GetToolTip() != nullptr ? dialog.GetToolTip()->GetTip() : wxString();
    };
    Run(dialog, [&] {
        Choose(dialog, RGBSource, "Adobe RGB");
        Paint(dialog);
        const wxRect name = dialog.GetRGBLinkTextRect();
        ASSERT_FALSE(name.IsEmpty()) << "drawn shortened";
        const PointList& link = dialog.GetArrowMap().deviceLinkPipe;
        // GetRight is the last pixel inside the rectangle, so adding 1 gives the branch's x: the
        // name uses the space right up to the pipe.
        EXPECT_EQ(name.GetRight() + 1, link[link.size() - 2].x) << "up to the branch";
        Shoot(dialog, "pipeline-long-profile-name");

        moveTo(wxPoint(name.x + name.width / 2, name.y + name.height / 2));
        EXPECT_EQ(tip(), wxString(longName));
        // A place outside the name, which has to clear the tooltip and not just leave the last one
        // standing.
        moveTo(wxPoint(5, 5));
        EXPECT_EQ(tip(), wxString());
        EXPECT_EQ(dialog.GetToolTipText(), wxString());

        Choose(dialog, RGBSource, "sRGB");
        Paint(dialog);
        EXPECT_TRUE(dialog.GetRGBLinkTextRect().IsEmpty()) << "the short name fits";
        // Moves to where the long name was, not to the present text. A rectangle or text left over
        // from the earlier painting would bring the old name back here.
        moveTo(wxPoint(name.x + name.width / 2, name.y + name.height / 2));
        EXPECT_EQ(tip(), wxString());
    });
}

} // namespace
