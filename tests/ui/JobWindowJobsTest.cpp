// The job chooser and its spin button, the selected jobs, the job-name tooltip, the
// reprocessing note, the Preview and Print buttons and the printer's defaults.
#include "JobWindow.h"
#include "PickJob.h"

#include "CNChoice.h"
#include "JPSpinButton.h"
#include "JPUIConfig.h"

#include <wx/stattext.h>

namespace {

// A press of the spin button's right (or left) half, as the mouse makes it.
void PressSpin(JPSpinButton& spin, bool right)
{
    // The side is told by the x position alone: three pixels in from the right edge or from the
    // left one. Down and up go to the control's event handler at the same point, so the real
    // pointer plays no part.
    const int x = right ? spin.GetSize().GetWidth() - 3 : 3;
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(x, 5));
    down.SetEventObject(&spin);
    spin.GetEventHandler()->ProcessEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(x, 5));
    up.SetEventObject(&spin);
    spin.GetEventHandler()->ProcessEvent(up);
}

// The model's job indexes count from 0. With several jobs the chooser puts "All" at entry 0, so
// chooser entry n stands for job index n - 1.
std::vector<int32_t> SelectedJobs(const QnControlInfo& model)
{
    std::vector<int32_t> jobs;
    model.GetJobSelected(jobs);
    return jobs;
}

class JobWindowJobs : public JobWindowTest
{
};

} // namespace

TEST_F(JobWindowJobs, TheChooserListsAllJobsFirstOnlyForSeveralJobs)
{
    struct Case
    {
        std::vector<HostJob> jobs;
        // The chooser's entries in order; a single job gets no "All" entry, so its own name is
        // entry 0.
        std::vector<wxString> items;
        bool multi, spinEnabled;
        std::vector<int32_t> selected;
    };
    const Case cases[] = {
        {{{L"7", L"Poster", {}}}, {"Poster"}, false, false, {0}},
        {ThreeJobs(),
         {"All (3)", "Annual report", "Brochure",
          "Quarterly figures of the northern region, final version with the appendix and the notes of the finance department"},
         true, true, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.size());
        Begin(c.jobs);
        JPFrame& frame = Build(1);
        CNChoice& chooser = *frame.GetJobChoice();
        const wxArrayString items = chooser.GetStrings();
        EXPECT_EQ(std::vector<wxString>(items.begin(), items.end()), c.items);
        EXPECT_EQ(frame.IsMultiJobSelected(), c.multi);
        // The session's shared UI state must agree with the frame's own answer.
        EXPECT_EQ(GetJPUIConfig(m_id)->m_bMultiJobSelected, c.multi);
        EXPECT_EQ(frame.GetSpinButton()->IsEnabled(), c.spinEnabled);
        EXPECT_EQ(SelectedJobs(Model()), c.selected);
        // Each case needs a fresh session, so the fixture is cycled by hand. The SetUp after the
        // last case leaves it ready for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(JobWindowJobs, PickingAJobSelectsItAlone)
{
    Begin(ThreeJobs());
    JPFrame& frame = Build(1);
    const JPUIConfig& state = *GetJPUIConfig(m_id);
    EXPECT_TRUE(state.m_bMultiJobSelected) << "all jobs at first";
    PickJob(*frame.GetJobChoice(), 2);
    // Entry 2 is "Brochure", job index 1, because entry 0 is "All (3)".
    EXPECT_EQ(SelectedJobs(Model()), std::vector<int32_t>{1});
    EXPECT_FALSE(frame.IsMultiJobSelected());
    EXPECT_FALSE(state.m_bMultiJobSelected);
    // This is the chooser's position, not the model's job index, which is 1 here.
    EXPECT_EQ(frame.GetSelectedJob(), 2);
    PickJob(*frame.GetJobChoice(), 0);
    EXPECT_EQ(SelectedJobs(Model()), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(state.m_bMultiJobSelected);
}

TEST_F(JobWindowJobs, TheSpinButtonWrapsThroughTheChooserBothWays)
{
    Begin(ThreeJobs());
    JPFrame& frame = Build(1);
    JPSpinButton& spin = *frame.GetSpinButton();
    // The highest entry index: four entries, 0 to 3.
    EXPECT_EQ(spin.m_max, 3);
    std::vector<int> rightward, leftward;
    // Five steps over four entries go once round and one further. A right press counts down, so
    // from entry 0 the first one wraps to 3.
    for (int step = 0; step < 5; ++step) {
        PressSpin(spin, /*right=*/true);
        rightward.push_back(frame.GetJobChoice()->GetSelection());
    }
    // This run starts where the last one ended, at entry 3, so its first left press wraps to 0.
    for (int step = 0; step < 5; ++step) {
        PressSpin(spin, /*right=*/false);
        leftward.push_back(frame.GetJobChoice()->GetSelection());
    }
    EXPECT_EQ(rightward, (std::vector<int>{3, 2, 1, 0, 3}));
    EXPECT_EQ(leftward, (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST_F(JobWindowJobs, AfterAPickOneStepReachesTheNeighbour)
{
    struct Case
    {
        int picked;
        bool right;
        int reached;
    };
    // All cases share one window, so a spin position left over from the case before would show.
    // The first case ends at 2; after picking 1, a right press must reach 0, where counting on
    // from 2 would give 1.
    const Case cases[] = {{3, true, 2}, {1, true, 0}, {1, false, 2}, {3, false, 0}};
    Begin(ThreeJobs());
    JPFrame& frame = Build(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picked << (c.right ? " right" : " left"));
        PickJob(*frame.GetJobChoice(), c.picked);
        PressSpin(*frame.GetSpinButton(), c.right);
        EXPECT_EQ(frame.GetJobChoice()->GetSelection(), c.reached);
    }
}

TEST_F(JobWindowJobs, TheJobNameBecomesTheChoosersTooltipOnlyWhenItIsCut)
{
    Begin(ThreeJobs());
    JPFrame& frame = Build(1);
    // The width at which entry 3's long name no longer fits while "Brochure" does. Events are
    // pumped so that the new layout holds before the picks.
    frame.SetSize(600, 700);
    PumpEvents();
    CNChoice& chooser = *frame.GetJobChoice();
    PickJob(chooser, 3);
    EXPECT_EQ(chooser.GetToolTipText(), chooser.GetStringSelection());
    PickJob(chooser, 2);
    // The tooltip left by the long name must be cleared, not just left unset.
    EXPECT_EQ(chooser.GetToolTipText(), "");
}

TEST_F(JobWindowJobs, TheReprocessingNoteFollowsTheSelectionAndItsWidth)
{
    // Only the first job has a disk raster, so the note depends on whether that job is among the
    // selected ones.
    Begin({{L"101", L"Processed", {{L"has disk raster?", L"yes"}}}, {L"102", L"Spooled", {}}});
    JPFrame& frame = Build(1);
    wxWindow& note = *frame.GetReripText();
    EXPECT_FALSE(note.IsShown());
    // This writes to the model directly, so the window learns of it only through the
    // SettingChanged call below.
    ASSERT_GE(Model().SetControlSetting(L"*MediaType", L"Gloss"), 0); // both jobs
    frame.SettingChanged();
    EXPECT_TRUE(note.IsShown());
    EXPECT_TRUE(frame.FindWindow(JPFrame::IdRerip)->IsShown());

    frame.SetSize(1200, 700);
    PumpEvents();
    const wxString oneLine = static_cast<wxStaticText&>(note).GetLabel();
    EXPECT_EQ(oneLine.Find('\n'), wxNOT_FOUND);
    const wxWindow& bitmap = *frame.FindWindow(JPFrame::IdRerip);
    // Half of what the bitmap's height has over a text line, plus 10, which centres a single line
    // beside the bitmap. A bitmap 32 high and a line of 16 would give 8 + 10 = 18.
    const int border = (bitmap.GetSize().GetHeight() - UIBase::GetUICharHeight(&frame)) / 2 + 10;
    EXPECT_EQ(note.GetContainingSizer()->GetItem(&note)->GetBorder(), border);

    frame.SetSize(600, 700);
    PumpEvents();
    EXPECT_NE(static_cast<wxStaticText&>(note).GetLabel().Find('\n'), wxNOT_FOUND);

    // The changed media type stays in this job too; the note goes because the job has no raster to
    // redo.
    PickJob(*frame.GetJobChoice(), 2); // the spooled job
    EXPECT_FALSE(note.IsShown());
}

TEST_F(JobWindowJobs, PrintIsShownWithJobsAndEnabledForPrintableOnes)
{
    struct Case
    {
        std::vector<HostJob> jobs;
        bool printEnabled;
    };
    const Case cases[] = {
        {ThreeJobs(), true},
        {{{L"9", L"Master", {{L"is looseleaf master?", L"yes"}}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printEnabled);
        Begin(c.jobs);
        JPFrame& frame = Build(1);
        // A job that can't be printed greys the button out but doesn't hide it.
        EXPECT_TRUE(frame.FindWindow(JPFrame::IdPrint)->IsShown());
        EXPECT_EQ(frame.FindWindow(JPFrame::IdPrint)->IsEnabled(), c.printEnabled);
        EXPECT_FALSE(frame.FindWindow(JPFrame::IdPreview)->IsShown()); // no preview server
        TearDown();
        SetUp();
    }
}

TEST_F(JobWindowJobs, PrintersDefaultLeavesAReadOnlyJobAndKeepsTheSelection)
{
    Begin({{L"1", L"Archived", {{L"status", L"archived"}, {L"PageSize", L"Letter"}}},
           {L"2", L"Held", {{L"PageSize", L"Letter"}}}});
    JPFrame& frame = Build(1);
    // Without this starting value, the same check after the preset would not prove that the
    // archived job was left alone.
    ASSERT_EQ(PageSizeOf(Model(), 0), L"Letter");
    frame.OnPresetsSel(2); // "Printer's Default"
    EXPECT_EQ(PageSizeOf(Model(), 0), L"Letter");
    EXPECT_EQ(PageSizeOf(Model(), 1), L"A4");
    // Skipping the archived job must not drop it from the selection.
    EXPECT_EQ(SelectedJobs(Model()), (std::vector<int32_t>{0, 1}));
}
