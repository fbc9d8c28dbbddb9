// The details panel in the real job-properties window over
// tests/fixtures/ui/details-panel.ppd: the summary list of every other group with one column per
// job, the printout button, in-place editing through the popup and the expert colour dialog
// (answered under wxTEST_DIALOG), and what the window asks of the panel.
#include "ExpertDialogAnswer.h"
#include "JobWindow.h"
#include "Screenshot.h"
#include "StringTables.h"

#include "CNBitmapButton.h"
#include "CNVerticalHeaderCtrl.h"
#include "JPDetailsControls.h"
#include "JPDetailsPanel.h"
#include "JPDlgPopupSummary.h"
#include "JPGroupPanelHeader.h"
#include "JPSummaryListCtrl.h"
#include "JPSummaryUI.h"
#include "JPUIBase.h"
#include "JPUIJobOverview.h"
#include "JPUIJobViewPanel2.h"
#include "JPUIPopup.h"
#include "ReportPrinter.h"
#include "SettingsColumn.h"
#include "SummaryGeometry.h"

#include "CNChoice.h"
#include "CNNotebook.h"
#include "JobManager.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace {

// Compares what the summary list shows with what the option model holds, job by job, and checks
// which cells may be edited. Open builds the frame, ShowDetails makes the panel current, and RowOf
// finds a row by its option key. Edits run through PopupEdit, which is modal: the answer classes
// act while the dialog is up, and the checks that follow see the state after it has closed. Jobs
// are numbered from 0 in the order they are passed, and a job's number is also its column. The
// window state is saved between windows, so tests that depend on it set it themselves.
const std::wstring Device = UIFixture("details-panel.ppd");

// Answers the in-place popup: `act` sets what it likes, then the popup closes with the answer.
class AnswerPopup : public wxExpectModalBase<JPDlgPopupSummary, AnswerPopup>
{
public:
    AnswerPopup(int answer, std::function<void(JPDlgPopupSummary&)> act)
        : m_answer(answer), m_act(std::move(act))
    {}

protected:
    // Called in place of the dialog's modal loop; the returned value is what ShowModal gives its
    // caller. The action therefore runs with the popup fully built and before the calling code
    // deals with the answer. An empty action just closes the popup.
    int OnInvoked(JPDlgPopupSummary* dialog) const override
    {
        if (m_act)
            m_act(*dialog);
        return m_answer;
    }

private:
    int m_answer;
    std::function<void(JPDlgPopupSummary&)> m_act;
};

// Reports success without printing. The frame takes ownership of the printer, so the count is kept
// in an int of the test, which must be alive whenever Print is called.
class CountingPrinter : public ReportPrinter
{
public:
    explicit CountingPrinter(int& prints) : m_prints(prints) {}
    bool Print(const wxString&, const wxString&) override
    {
        ++m_prints;
        return true;
    }

private:
    int& m_prints;
};

class DetailsPanelTest : public JobWindowTest
{
protected:
    // Sets the size after the window is built, so that the tests start from 900 by 700 whatever
    // width an earlier window saved. The events are pumped so that the resize has been handled
    // before the caller measures or clicks.
    JPFrame& Open(const std::vector<HostJob>& jobs, JPUIScope scope = 1,
                  const std::wstring& controlScope = L"KRD")
    {
        Begin(jobs, controlScope, Device);
        JPFrame& frame = Build(scope);
        frame.SetSize(900, 700);
        PumpEvents();
        return frame;
    }
    static JPDetailsControls& Details(JPFrame& frame)
    {
        JPDetailsControls* details = frame.GetSummaryUI();
        EXPECT_NE(details, nullptr);
        return *details;
    }
    static JPSummaryUI& Summary(JPFrame& frame)
    {
        JPSummaryUI* summary = Details(frame).GetSummaryUI();
        EXPECT_NE(summary, nullptr);
        return *summary;
    }
    static void ShowDetails(JPFrame& frame)
    {
        frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPSummary"));
        PumpEvents();
    }
    // The flat list row of the key in its first open group; -1 when no open group shows it.
    static int RowOf(JPSummaryUI& summary, const std::wstring& key)
    {
        for (int group = 0; group < summary.GetGroupCount(); ++group) {
            const int index = summary.FindGroupControlEntryKey(key, group);
            // The index counts within the group, while the list is flat and has a row for each
            // group's heading. With the heading at row 4, entry 2 is at row 4 + 1 + 2 = 7. A match
            // in a closed group has no row to return, so the search goes on to the next group.
            if (index >= 0 && summary.IsGroupOpen(group))
                return summary.GetHeaderCtrl()->FindGroupEntry(group) + 1 + index;
        }
        return -1;
    }
    // Reads the text on screen, not the model. A missing row is reported as a failure and gives an
    // empty text, so the list is not asked for row -1.
    static wxString Cell(JPSummaryUI& summary, const std::wstring& key, int column)
    {
        const int row = RowOf(summary, key);
        EXPECT_NE(row, -1) << "no open row of the option";
        return row == -1 ? wxString() : summary.GetListCtrl()->GetItemText(row, column);
    }
    // Reads one job's value straight from the model, whatever is selected or shown. The key goes
    // in with an empty value, which the call fills; a negative status fails the test.
    CStdStr<wchar_t> JobValue(int32_t job, const wchar_t* key)
    {
        KeyValue setting(key, L"");
        EXPECT_GE(Model().GetJobControlSetting(job, setting), 0) << key;
        return setting.value;
    }
    std::vector<int32_t> Selected()
    {
        std::vector<int32_t> jobs;
        Model().GetJobSelected(jobs);
        return jobs;
    }
    // The row's option is picked in the popup by the index of its option.
    static std::function<void(JPDlgPopupSummary&)> Pick(long index)
    {
        // Captures the index by value, since the function is called only after Pick has returned.
        // The fatal check leaves just this function, so the popup still closes with its answer.
        return [index](JPDlgPopupSummary& dialog) {
            ASSERT_NE(dialog.GetPopup(), nullptr);
            dialog.GetPopup()->SetUISelection(index);
        };
    }
};

// Collects the static texts below the window, depth first, and appends them to the caller's vector
// without clearing it. The window itself is not looked at.
void LabelsIn(wxWindow& window, std::vector<wxString>& labels)
{
    for (wxWindow* child : window.GetChildren()) {
        if (dynamic_cast<wxStaticText*>(child) != nullptr)
            labels.push_back(child->GetLabel());
        LabelsIn(*child, labels);
    }
}

// Searches depth first: a child is tested before its own children, and its whole subtree before
// its next sibling. The window passed in is not a candidate, and the result is null if nothing
// below it has the type.
template <class Widget> Widget* FirstChildOf(wxWindow& window)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child))
            return widget;
        if (Widget* deeper = FirstChildOf<Widget>(*child))
            return deeper;
    }
    return nullptr;
}

std::vector<HostJob> ThreeNamedJobs()
{
    return {{L"101", L"Annual report", {}}, {L"102", L"Brochure", {}}, {L"103", L"Flyer", {}}};
}

TEST_F(DetailsPanelTest, ListsEveryOtherGroupWithAColumnPerJob)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    ASSERT_NE(frame.GetDetailsPanel(), nullptr);
    EXPECT_TRUE(frame.HasSummaryUI());
    JPSummaryUI& summary = Summary(frame);
    ASSERT_EQ(summary.GetColumnCount(), 3);
    wxListItem title;
    // The mask tells GetColumn which fields to fill; without the text bit the title would not be
    // fetched.
    title.SetMask(wxLIST_MASK_TEXT);
    summary.GetListCtrl()->GetColumn(1, title);
    EXPECT_EQ(title.GetText(), "Brochure");
    std::vector<KeyValue> groups;
    frame.GetUIGroups(groups);
    // One less than the window's groups, because the summary does not list the group it is itself
    // shown in.
    EXPECT_EQ(summary.GetGroupCount(), static_cast<int>(groups.size()) - 1);
    EXPECT_FALSE(summary.GetListCtrl()->HasFlag(wxLC_NO_HEADER));
    EXPECT_EQ(Cell(summary, L"*QnPageRange", 2), "All pages");
    EXPECT_EQ(RowOf(summary, L"*QnBookCreep"), -1) << "booklet maker 3 has one booklet row";
    EXPECT_NE(RowOf(summary, L"*QnRIPBooklet"), -1);
}

// What the summary shows at the window's first idle time.
struct FirstIdleSummary
{
    bool reached = false;
    int page = -1;
    int columns = 0;
    int narrowestColumn = 0;
    int widestColumn = 0;
    wxRect list;
    wxRect summary;
    bool listShown = false;
    int titlesHeight = 0; // of the column titles above the rows
    wxString pageSize;    // the first job's cell
};

// Opening on the summary page in the Chinese catalogs, a loaded machine twice showed the group
// column alone, without the jobs' columns and values: the window state saved by an earlier run
// (its width, the group column's dragged width) must not decide what the page shows.
TEST_F(DetailsPanelTest, OpensOnTheSummaryWithItsColumnsAndValuesInTheChineseCatalogs)
{
    int summaryPage = -1;
    {
        JPFrame& frame = Open(ThreeNamedJobs());
        CNNotebook& notebook = *frame.GetNotebook();
        // The summary is the notebook's last page. Its index has to be known before the loop,
        // where it is written into the saved state while no window exists yet, so one window is
        // opened just to find it.
        summaryPage = static_cast<int>(notebook.GetPageCount()) - 1;
        ASSERT_EQ(notebook.GetPage(summaryPage), frame.GetDetailsPanel());
        // Ends this window and starts a new session within the same test. The calls stay paired:
        // the framework's own TearDown matches the last SetUp made here.
        TearDown();
        SetUp();
    }
    // Each round sets the whole saved state: what a round leaves is saved for the next, and the
    // last leaves a first run's state to the tests after this one.
    struct Saved
    {
        const char* what;
        const char* shot;
        int frameWidth;
        int groupWidth; // the group column's; -1: as wide as its texts
        int rounds;
    };
    const int firstWidth = JPUIConfig().m_nFrameWidth;
    // Each language goes through all the states, 2 + 2 + 2 + 12 = 18 windows, so the test opens 36
    // in all. The first run comes last and has the most rounds.
    const Saved states[] = {
        {"a window closed narrower than its least size", "narrow-window", 140, -1, 2},
        {"a window width of 0", "no-window-width", 0, -1, 2},
        {"a group column dragged wide in a wider window", "wide-group-column", firstWidth, 1200,
         2},
        {"a first run", "first-run", firstWidth, -1, 12},
    };
    for (wxLanguage language : {wxLANGUAGE_CHINESE_SIMPLIFIED, wxLANGUAGE_CHINESE_TRADITIONAL}) {
        const ScopedStringTable table(language, TableSource::Shipped);
        ASSERT_TRUE(table.IsLoaded());
        for (const Saved& saved : states) {
            for (int round = 0; round < saved.rounds; ++round) {
                SCOPED_TRACE(wxLocale::GetLanguageName(language).utf8_string() + ", " +
                             saved.what + ", round " + std::to_string(round));
                Begin({{L"101", L"Annual report", {{L"PageSize", L"A4"}}},
                       {L"102", L"Brochure", {{L"PageSize", L"Letter"}}}},
                      L"KRD", Device);
                auto seen = std::make_shared<FirstIdleSummary>();
                auto look = [seen](wxIdleEvent& event) {
                    event.Skip();
                    JPFrame* frame = OpenFrame();
                    // Records once only, at the first idle time with a frame open. Later idle
                    // events return here, so a layout that is put right afterwards cannot hide a
                    // bad first display.
                    if (seen->reached || frame == nullptr)
                        return;
                    seen->reached = true;
                    seen->page = frame->GetNotebook()->GetSelection();
                    JPDetailsControls* details = frame->GetSummaryUI();
                    JPSummaryUI* summary = details != nullptr ? details->GetSummaryUI() : nullptr;
                    // The frame counts as reached even without a summary: the wait ends at once,
                    // and the untouched defaults, such as 0 columns, fail the checks below.
                    if (summary == nullptr)
                        return;
                    JPSummaryListCtrl& list = *summary->GetListCtrl();
                    seen->columns = list.GetColumnCount();
                    // Starts from the first column's real width, because a minimum taken from the
                    // default of 0 would stay 0.
                    seen->narrowestColumn = seen->columns > 0 ? list.GetColumnWidth(0) : 0;
                    for (int c = 0; c < seen->columns; ++c) {
                        seen->narrowestColumn =
                            std::min(seen->narrowestColumn, list.GetColumnWidth(c));
                        seen->widestColumn = std::max(seen->widestColumn, list.GetColumnWidth(c));
                    }
                    seen->list = list.GetRect();
                    seen->summary = summary->GetClientRect();
                    seen->listShown = list.IsShownOnScreen();
                    // The rows are in a child window placed below the titles, so its top edge
                    // within the list is the height of the titles; 0 means that there are none.
                    seen->titlesHeight = list.GetMainWindow()->GetPosition().y;
                    seen->pageSize = Cell(*summary, L"*PageSize", 0);
                };
                // Bound before the window is built, so that its first idle event is not missed.
                wxTheApp->Bind(wxEVT_IDLE, look);
                // The state is written in the function handed to Build, because once Build has
                // returned the frame exists and has already chosen its page and widths.
                Build(1, [this, summaryPage, &saved](JPUISession&) {
                    JPUIConfig& config = *GetJPUIConfig(m_id);
                    config.m_nActivePanel = summaryPage;
                    config.m_nFrameWidth = saved.frameWidth;
                    config.m_nSummaryHeaderWidth = saved.groupWidth;
                });
                PumpUntil([seen] { return seen->reached; });
                // Unbind finds a function object by its address, so it must be given the same
                // variable that was bound. Left bound, the handler would go on running in the
                // windows of the following rounds.
                wxTheApp->Unbind(wxEVT_IDLE, look);
                ASSERT_TRUE(seen->reached);
                EXPECT_EQ(seen->page, summaryPage);
                EXPECT_EQ(seen->columns, 2);
                EXPECT_GE(seen->narrowestColumn, SummaryGeometry::MinColumnWidthPx)
                    << "a job column squeezed out of sight";
                EXPECT_LE(seen->widestColumn, seen->list.GetWidth())
                    << "a job column wider than the list it is in";
                EXPECT_TRUE(seen->listShown);
                EXPECT_GE(seen->list.GetWidth(), SummaryGeometry::MinColumnWidthPx);
                // A list no higher than its titles would have columns but no visible row.
                EXPECT_GT(seen->list.GetHeight(), seen->titlesHeight);
                EXPECT_TRUE(seen->summary.Contains(seen->list.GetTopLeft()));
                EXPECT_LE(seen->list.GetRight(), seen->summary.GetRight());
                EXPECT_GT(seen->titlesHeight, 0) << "no column titles";
                EXPECT_EQ(seen->pageSize, "A4");
                // One picture for each state and language is enough. It is taken after more events
                // have run, so it shows the settled window, whereas the measurements above come
                // from the first idle time.
                if (round == 0 && OpenFrame() != nullptr) {
                    PumpEvents();
                    EXPECT_TRUE(SaveScreenshot(
                        *OpenFrame(), "details-summary-" +
                                          wxLocale::GetLanguageCanonicalName(language).utf8_string() + "-" +
                                          saved.shot));
                }
                TearDown();
                SetUp();
            }
        }
    }
}

// A job column as wide as its long title where the window allows, narrowed to the list when the
// window is made narrower and widened again with it.
TEST_F(DetailsPanelTest, JobColumnsFollowTheWindowsWidth)
{
    Begin({{L"101",
            L"Annual report of the year, second printing with the corrected tables and the new "
            L"cover",
            {}},
           {L"102", L"Brochure", {}}},
          L"KRD", Device);
    // The group column as wide as its texts, whatever an earlier test saved.
    JPFrame& frame = Build(1, [this](JPUISession&) {
        GetJPUIConfig(m_id)->m_nSummaryHeaderWidth = -1;
    });
    ShowDetails(frame);
    JPSummaryListCtrl& list = *Summary(frame).GetListCtrl();
    struct Step
    {
        int frameWidth;
        // Filled in by the loop and compared across the steps afterwards: the middle one must be
        // narrower than the first, and the last equal to the first.
        int firstColumn = 0;
    };
    // Narrowed to the window's least width: as wide as its widest page with every sub-group open.
    Step steps[] = {{1200}, {frame.GetMinSize().GetWidth()}, {1200}};
    for (Step& step : steps) {
        SCOPED_TRACE("a window " + std::to_string(step.frameWidth) + " wide");
        frame.SetSize(step.frameWidth, 700);
        // The window system may apply a new size later, so the widths are read only once the frame
        // reports it.
        ASSERT_TRUE(PumpUntil([&] { return frame.GetSize().GetWidth() == step.frameWidth; }));
        PumpEvents();
        step.firstColumn = list.GetColumnWidth(0);
        EXPECT_LE(step.firstColumn, list.GetClientSize().GetWidth())
            << "the first job column runs past the list";
        EXPECT_GE(list.GetColumnWidth(1), SummaryGeometry::MinColumnWidthPx);
    }
    EXPECT_LT(steps[1].firstColumn, steps[0].firstColumn) << "not narrowed with the window";
    EXPECT_EQ(steps[2].firstColumn, steps[0].firstColumn) << "not widened again";
}

TEST_F(DetailsPanelTest, WithoutJobsShowsGroupsAndRowsButNoColumn)
{
    JPFrame& frame = Open({});
    JPSummaryUI& summary = Summary(frame);
    EXPECT_EQ(summary.GetColumnCount(), 0);
    ASSERT_GT(summary.GetGroupCount(), 0);
    int rows = 0;
    // Summed over all groups, since a single group may rightly be empty, as the basic group is
    // until it is customised.
    for (int group = 0; group < summary.GetGroupCount(); ++group)
        rows += summary.GetNumberSubHeaders(group);
    EXPECT_GT(rows, 0);
}

TEST_F(DetailsPanelTest, OneUnnamedJobHasNoColumnHeaders)
{
    JPFrame& frame = Open({{L"101", L"", {}}});
    JPSummaryUI& summary = Summary(frame);
    EXPECT_EQ(summary.GetColumnCount(), 1);
    EXPECT_TRUE(summary.GetListCtrl()->HasFlag(wxLC_NO_HEADER));
}

TEST_F(DetailsPanelTest, PrintSummaryButtonPrintsTheJobProperties)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    int prints = 0;
    frame.SetReportPrinter(std::make_unique<CountingPrinter>(prints));
    JPDetailsPanel* panel = frame.GetDetailsPanel();
    ASSERT_NE(panel, nullptr);
    wxButton* button = nullptr;
    for (wxWindow* child : panel->GetHeader()->GetChildren()) {
        if (auto* candidate = dynamic_cast<wxButton*>(child))
            button = candidate;
    }
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(wxControl::RemoveMnemonics(button->GetLabel()), "Print Summary...");
    // The panel recognises its button by the label, so the label is passed as it stands, with its
    // mnemonic; only the comparison above strips that. The handler is called directly, without a
    // click.
    EXPECT_TRUE(panel->OnButtonCommand(button->GetLabel()));
    EXPECT_EQ(prints, 1);
}

TEST_F(DetailsPanelTest, DriverWindowHasNoPrintSummaryButton)
{
    JPFrame& frame = Open({{L"101", L"Annual report", {}}}, 3, L"Driver");
    JPDetailsPanel* panel = frame.GetDetailsPanel();
    ASSERT_NE(panel, nullptr);
    for (wxWindow* child : panel->GetHeader()->GetChildren())
        EXPECT_EQ(dynamic_cast<wxButton*>(child), nullptr) << child->GetLabel();
}

TEST_F(DetailsPanelTest, PopupEditChangesOnlyTheEditedJobAndRestoresTheSelection)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    ShowDetails(frame);
    JPDetailsControls& details = Details(frame);
    JPSummaryUI& summary = Summary(frame);
    const std::vector<int32_t> before = Selected();
    const CStdStr<wchar_t> others = JobValue(0, L"*QnImageUnit");
    // Makes sure that picking Inches below is a real change. Job 0's value also serves as the
    // expected value for job 2.
    ASSERT_EQ(std::wstring(others), L"Points");
    const int row = RowOf(summary, L"*QnImageUnit");
    ASSERT_TRUE(summary.IsAllowedToEdit(row, 1));

    bool editing = false;
    std::vector<int32_t> during;
    // What holds only while the popup is open is copied out here and checked after it closes: the
    // editing flag is set and the selection is narrowed to job 1. That selection is what keeps the
    // edit away from jobs 0 and 2, and it must be back to the earlier one afterwards.
    wxTEST_DIALOG(details.PopupEdit(row, 1), AnswerPopup(wxID_OK, [&](JPDlgPopupSummary& dialog) {
                      editing = GetJPUIConfig(m_id)->m_bSummaryPopupEdit;
                      during = Selected();
                      EXPECT_EQ(dialog.m_nJob, 1);
                      Pick(0)(dialog); // Inches
                  }));
    EXPECT_TRUE(editing);
    EXPECT_EQ(during, std::vector<int32_t>{1});
    EXPECT_EQ(std::wstring(JobValue(1, L"*QnImageUnit")), L"Inches");
    EXPECT_EQ(JobValue(0, L"*QnImageUnit"), others);
    EXPECT_EQ(JobValue(2, L"*QnImageUnit"), others);
    EXPECT_EQ(Selected(), before);
    EXPECT_FALSE(GetJPUIConfig(m_id)->m_bSummaryPopupEdit);
    EXPECT_EQ(Cell(summary, L"*QnImageUnit", 1), "Inches");
    EXPECT_EQ(Cell(summary, L"*QnImageUnit", 0), "Points");
}

TEST_F(DetailsPanelTest, CancelWritesNothingAndReadsTheCellsAgain)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    ShowDetails(frame);
    JPDetailsControls& details = Details(frame);
    JPSummaryUI& summary = Summary(frame);
    // Changes the cell alone; the model still holds Points. The cell can only return to "Points"
    // by being read again, which shows that Cancel refreshes it. The popup has Inches picked when
    // it is cancelled, so there is a choice to throw away.
    summary.UpdateSetting(KeyValue(L"*QnImageUnit", L"stale"), 2, false);
    ASSERT_EQ(Cell(summary, L"*QnImageUnit", 2), "stale");
    wxTEST_DIALOG(details.PopupEdit(RowOf(summary, L"*QnImageUnit"), 2),
                  AnswerPopup(wxID_CANCEL, Pick(0)));
    EXPECT_EQ(std::wstring(JobValue(2, L"*QnImageUnit")), L"Points");
    EXPECT_EQ(Cell(summary, L"*QnImageUnit", 2), "Points");
    EXPECT_TRUE(details.GetUpdateKeys().empty());
}

TEST_F(DetailsPanelTest, AChooserClosedThroughItsLockIndicatorWritesNothing)
{
    JPFrame& frame = Open(ThreeNamedJobs(), 5); // UI type 2: a lock indicator beside a text
    ShowDetails(frame);
    JPSummaryUI& summary = Summary(frame);
    const CStdStr<wchar_t> before = JobValue(2, L"*QnJobPassword");
    wxTEST_DIALOG(Details(frame).PopupEdit(RowOf(summary, L"*QnJobPassword"), 2),
                  AnswerPopup(wxID_OK, [&](JPDlgPopupSummary& dialog) {
                      // The event needs a timer to refer to, but this one is never started: the
                      // popup's handler is called by hand, so the test does not wait for a real
                      // tick.
                      wxTimer source;
                      wxTimerEvent tick(source); // a poll that sees the mouse button up
                      dialog.GetPopup()->OnTimer(tick);
                      JPUIBase* editor = dialog.GetPopup()->GetEditor();
                      auto* text = FirstChildOf<wxTextCtrl>(*editor);
                      ASSERT_NE(text, nullptr);
                      // ChangeValue sends no text event, so the typed text exists in the field
                      // alone, and the popup gets no notice of it before the lock button is
                      // pressed.
                      text->ChangeValue("typed");
                      CNBitmapButton* lock = editor->GetLockButton();
                      ASSERT_NE(lock, nullptr);
                      lock->ButtonClicked();
                      // The dialog still answers OK, so this mark is what tells such a closing
                      // from a confirmed edit; the password must be unchanged afterwards.
                      EXPECT_TRUE(dialog.GetPopup()->IsClosedByEditorButton());
                  }));
    EXPECT_EQ(JobValue(2, L"*QnJobPassword"), before);
}

TEST_F(DetailsPanelTest, ImageShiftSizePopupIsNamedWithAColon)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    ShowDetails(frame);
    JPSummaryUI& summary = Summary(frame);
    std::vector<wxString> labels;
    wxTEST_DIALOG(Details(frame).PopupEdit(RowOf(summary, L"*QnImageFrontX"), 0),
                  AnswerPopup(wxID_CANCEL, [&](JPDlgPopupSummary& dialog) {
                      // The texts are copied while the popup is up and searched after it has
                      // closed.
                      LabelsIn(*dialog.GetPopup(), labels);
                  }));
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Front X:"), labels.end());
}

TEST_F(DetailsPanelTest, RefreshDuringAPopupEditIsRecordedAndAppliedAtItsEnd)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    ShowDetails(frame);
    JPDetailsControls& details = Details(frame);
    JPSummaryUI& summary = Summary(frame);
    std::vector<CStdStr<wchar_t>> recorded;
    wxTEST_DIALOG(details.PopupEdit(RowOf(summary, L"*QnImageUnit"), 1),
                  AnswerPopup(wxID_OK, [&](JPDlgPopupSummary& dialog) {
                      // What a control does when it re-reads a dependent option.
                      Model().SetControlSetting(L"*QnDuplex", L"LongEdge");
                      Session().AddSummaryUpdateKey(L"*QnDuplex");
                      // The same key is reported twice on purpose, and the list recorded during
                      // the edit must hold it once.
                      Session().AddSummaryUpdateKey(L"*QnDuplex");
                      recorded = details.GetUpdateKeys();
                      Pick(0)(dialog);
                  }));
    EXPECT_EQ(recorded, std::vector<CStdStr<wchar_t>>{L"*QnDuplex"});
    EXPECT_TRUE(details.GetUpdateKeys().empty());
    // The popup edited another option, so this cell can only have changed through the recorded
    // key. The list of keys is empty again by then, so the next edit does not repeat the refresh.
    EXPECT_EQ(Cell(summary, L"*QnDuplex", 1), "Long Edge");
}

TEST_F(DetailsPanelTest, ExpertColorCellOpensTheExpertDialog)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    ShowDetails(frame);
    JPDetailsControls& details = Details(frame);
    JPSummaryUI& summary = Summary(frame);
    const int row = RowOf(summary, L"*QnSimulation");
    ASSERT_NE(row, -1);
    EXPECT_EQ(summary.GetItemArrowType(row), DetailsRules::DialogArrow);

    // A marker in another row than the edited one. Cancel must leave it, while OK must replace it
    // with the model's "CMYK", which shows that OK refreshes more than the cell that was opened.
    summary.UpdateSetting(KeyValue(L"*QnColorMode", L"stale"), 1, false);
    wxTEST_DIALOG(details.PopupEdit(row, 1), AnswerExpertDialog(wxID_CANCEL));
    EXPECT_EQ(Cell(summary, L"*QnColorMode", 1), "stale") << "Cancel refreshes nothing";
    EXPECT_FALSE(GetJPUIConfig(m_id)->m_bSummaryPopupEdit);

    // Changes the model while the dialog is open, when only job 1 is selected, so job 0 keeps
    // "SWOP".
    wxTEST_DIALOG(details.PopupEdit(row, 1), AnswerExpertDialog(wxID_OK, [&](TintwellExpertDlg&) {
                      Model().SetControlSetting(L"*QnSimulation", L"Euroscale");
                  }));
    EXPECT_EQ(std::wstring(JobValue(1, L"*QnSimulation")), L"Euroscale");
    EXPECT_EQ(Cell(summary, L"*QnSimulation", 1), "Euroscale");
    EXPECT_EQ(Cell(summary, L"*QnSimulation", 0), "SWOP");
    EXPECT_EQ(Cell(summary, L"*QnColorMode", 1), "CMYK");
    // On purpose: the selection stays the edited job until the window leaves the panel.
    EXPECT_EQ(Selected(), std::vector<int32_t>{1});
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPMedia"));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(DetailsPanelTest, BookletChangeMovesTheArrowsOfTheLayoutRows)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    ShowDetails(frame);
    JPDetailsControls& details = Details(frame);
    JPSummaryUI& summary = Summary(frame);
    const std::wstring mixedMedia = Model().GetMixedMediaKey();
    const int duplex = RowOf(summary, L"*QnDuplex");
    const int media = RowOf(summary, mixedMedia);
    ASSERT_NE(media, -1);
    ASSERT_TRUE(summary.IsAllowedToEdit(duplex, 1));
    ASSERT_TRUE(summary.IsAllowedToEdit(media, 1));

    // Written straight to the model, which does not update the list; the call on the next line is
    // what recomputes the arrows. With a booklet set, the duplex and mixed media cells of job 1
    // are closed to editing, while the booklet's own cell stays open so that it can be turned off
    // again. Job 0 has no booklet and keeps its arrow.
    ASSERT_GE(Model().SetJobControlSetting(1, KeyValue(L"*QnRIPBooklet", L"TwoUp")), 0);
    details.UpdateUIFromControlKey(L"*QnRIPBooklet", 1);
    EXPECT_FALSE(summary.IsAllowedToEdit(duplex, 1));
    EXPECT_FALSE(summary.IsAllowedToEdit(media, 1));
    EXPECT_TRUE(summary.IsAllowedToEdit(RowOf(summary, L"*QnRIPBooklet"), 1));
    EXPECT_TRUE(summary.IsAllowedToEdit(duplex, 0));

    ASSERT_GE(Model().SetJobControlSetting(1, KeyValue(L"*QnRIPBooklet", L"False")), 0);
    details.UpdateUIFromControlKey(L"*QnRIPBooklet", 1);
    EXPECT_TRUE(summary.IsAllowedToEdit(duplex, 1));
    EXPECT_TRUE(summary.IsAllowedToEdit(media, 1));
}

TEST_F(DetailsPanelTest, TheBookletListAppliesThroughTheLayoutPanelsChoice)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPLayout")); // builds the layout panel
    ShowDetails(frame);
    ASSERT_NE(frame.GetLayoutUI(), nullptr);
    // Both jobs start with a booklet, so an edit that reached more than job 1 would show in job 0.
    // The popup's first entry reads "None" but is stored as False.
    for (int32_t job : {0, 1})
        ASSERT_GE(Model().SetJobControlSetting(job, KeyValue(L"*QnRIPBooklet", L"TwoUp")), 0);
    JPSummaryUI& summary = Summary(frame);
    const int row = RowOf(summary, L"*QnRIPBooklet");
    wxTEST_DIALOG(Details(frame).PopupEdit(row, 1), AnswerPopup(wxID_OK, Pick(0))); // "None"
    EXPECT_EQ(std::wstring(JobValue(1, L"*QnRIPBooklet")), L"False");
    EXPECT_EQ(std::wstring(JobValue(0, L"*QnRIPBooklet")), L"TwoUp");
    EXPECT_EQ(Cell(summary, L"*QnRIPBooklet", 1), "None");
}

TEST_F(DetailsPanelTest, NoArrowAndNoEditWhereThePermissionIsFalse)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    ShowDetails(frame);
    JPDetailsControls& details = Details(frame);
    JPSummaryUI& summary = Summary(frame);
    // The permission of one option depends on another: turning the flag off for job 2 closes its
    // unit cell. The model is changed directly, so UpdateAllowEdit has to be called before the
    // cells know.
    ASSERT_GE(Model().SetJobControlSetting(2, KeyValue(L"*QnImageFlag", L"False")), 0);
    details.UpdateAllowEdit(2);
    const int row = RowOf(summary, L"*QnImageUnit");
    EXPECT_FALSE(summary.IsAllowedToEdit(row, 2));
    EXPECT_TRUE(summary.IsAllowedToEdit(row, 1));
    // A click on such a cell opens nothing: an unexpected popup would fail here.
    wxPoint cell;
    summary.GetCellPos(row, 2, cell);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    // The press is handed to the panel's handler directly, so it has to name the list as its
    // source, and its position, a few pixels into the cell, is one within the list.
    press.SetEventObject(summary.GetListCtrl());
    press.SetPosition(cell + wxPoint(4, 4));
    wxTEST_DIALOG_HOOK_CLASS hook; // any dialog fails the test
    details.GetEventHandler()->ProcessEvent(press);
    hook.CheckUnmetExpectations();
}

// On purpose: a text the model cannot give keeps the cell, but the permission is computed again.
TEST_F(DetailsPanelTest, CellWithoutAModelValueKeepsItsTextAndLosesItsArrow)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    ShowDetails(frame);
    JPDetailsControls& details = Details(frame);
    JPSummaryUI& summary = Summary(frame);
    const int row = RowOf(summary, L"*QnEdgeMargin");
    ASSERT_TRUE(summary.IsAllowedToEdit(row, 1));
    // A text the model never held, so it can be told from a value read again. The row is looked up
    // beforehand and reused, because the option is then removed from the model.
    summary.UpdateSetting(KeyValue(L"*QnEdgeMargin", L"kept"), 1, false);
    ASSERT_GE(Model().RemoveControl(L"*QnEdgeMargin"), 0);
    details.UpdateJobControl(1, L"*QnEdgeMargin");
    EXPECT_EQ(summary.GetListCtrl()->GetItemText(row, 1), "kept");
    EXPECT_FALSE(summary.IsAllowedToEdit(row, 1));
    EXPECT_TRUE(summary.IsAllowedToEdit(row, 0)) << "only the refreshed job's cell changes";
}

TEST_F(DetailsPanelTest, JobOverviewShowsTheDetailsTexts)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    ASSERT_GE(Model().SetJobControlSetting(1, KeyValue(L"*QnJobPassword", L"secret")), 0);
    CStdStr<wchar_t> text;
    // The overview and the list are expected to show the same masked text, so the masking is
    // checked first at the frame, which supplies it, and then in the overview's columns.
    frame.GetJobControlUISetting(m_id, 1, L"*QnJobPassword", text);
    EXPECT_EQ(std::wstring(text), L"******");
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPJobInfo"));
    PumpEvents();
    ASSERT_NE(frame.GetJobOverview(), nullptr);
    JPUIJobViewPanel2* view = frame.GetJobOverview()->GetSettingsView();
    ASSERT_NE(view, nullptr);
    bool shown = false;
    for (const SettingsColumn& column : view->GetColumns()) {
        const std::vector<wxString>& texts = column.GetTexts();
        // A settings column has one text for each job, so three jobs give three texts and index 1
        // is the job with the password.
        if (texts.size() == 3 && texts[1] == "******")
            shown = true;
    }
    EXPECT_TRUE(shown) << "no settings column shows the masked password of job 1";
}

TEST_F(DetailsPanelTest, ACustomisedBasicPanelRebuildsTheBasicGroupsRows)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    JPSummaryUI& summary = Summary(frame);
    // The basic group comes first and has no rows until keys are chosen. Two keys then give two
    // rows in the order listed, which puts *QnDuplex at index 1.
    ASSERT_EQ(summary.GetNumberSubHeaders(0), 0);
    GetJPUIConfig(m_id)->m_vecBasicKeys = {L"*MediaType", L"*QnDuplex"};
    ASSERT_GE(Model().SetJobControlSetting(2, KeyValue(L"*QnDuplex", L"LongEdge")), 0);
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPBasic"));
    JPGroupPanelBase* basic = frame.GetGroupContainer()->GetCurrentPanel();
    ASSERT_NE(basic, nullptr);
    basic->CreateControlUI(m_id); // as after the Customize Basic dialog
    PumpEvents();
    ASSERT_EQ(summary.GetNumberSubHeaders(0), 2);
    EXPECT_EQ(std::wstring(summary.GetSubHeaderKey(0, 1)), L"*QnDuplex");
    CStdStr<wchar_t> text;
    // Starts as true, so that the false expected below must have been set by the call.
    bool locked = true;
    summary.GetItemSetting(0, 1, 2, text, locked);
    EXPECT_EQ(std::wstring(text), L"Long Edge");
    EXPECT_FALSE(locked);
    EXPECT_EQ(Cell(summary, L"*QnDuplex", 2), "Long Edge");
    GetJPUIConfig(m_id)->m_vecBasicKeys.clear(); // the window stores its state for the next test
}

TEST_F(DetailsPanelTest, JobIndexFollowsTheJobChooserWhileThePanelIsShown)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    frame.GetJobChoice()->SetSelection(2);
    frame.OnJobNames(2);
    ShowDetails(frame);
    JPDetailsPanel& panel = *frame.GetDetailsPanel();
    // Entry 2 of the chooser stands for job 1: entries are one ahead of the job numbers. The same
    // shift makes entry 3 select job 2 below.
    EXPECT_EQ(panel.GetJobIndex(), 1);
    frame.GetJobChoice()->SetSelection(3);
    frame.OnJobNames(3);
    // Choosing another job while the panel is shown resets its index to -1, although the selection
    // itself moves to the new job.
    EXPECT_EQ(panel.GetJobIndex(), -1);
    EXPECT_EQ(Selected(), std::vector<int32_t>{2});
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPMedia"));
    EXPECT_EQ(panel.GetJobIndex(), -1);
}

TEST_F(DetailsPanelTest, LeavingAndComingBackKeepsTheScrollPosition)
{
    JPFrame& frame = Open(ThreeNamedJobs());
    // A low window, so that the list has to scroll; the check below requires at least four rows
    // more than fit on a page.
    frame.SetSize(900, 420);
    ShowDetails(frame);
    JPSummaryListCtrl* list = Summary(frame).GetListCtrl();
    ASSERT_GT(list->GetItemCount(), list->GetCountPerPage() + 3);
    list->EnsureVisible(list->GetItemCount() - 1);
    PumpEvents();
    const long top = list->GetTopItem();
    ASSERT_GT(top, 0);
    frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPMedia"));
    PumpEvents();
    // Scrolls the hidden list back to its first row. The old position can then return only if the
    // panel remembered it on leaving and restores it when shown again.
    list->EnsureVisible(0);
    PumpEvents();
    ShowDetails(frame);
    EXPECT_EQ(list->GetTopItem(), top);
}

TEST_F(DetailsPanelTest, ScreenshotWithAnOpenAndAClosedGroup)
{
    JPFrame& frame = Open({{L"101", L"Annual report", {{L"PageSize", L"A4"}}},
                           {L"102", L"Brochure", {{L"PageSize", L"Letter"}}},
                           {L"103", L"Flyer", {}}});
    ShowDetails(frame);
    JPSummaryUI& summary = Summary(frame);
    CNVerticalHeaderCtrl* header = summary.GetHeaderCtrl();
    ASSERT_GT(summary.GetGroupCount(), 2);
    ASSERT_TRUE(summary.IsGroupOpen(1));
    header->ToggleHeader(1);
    // The toggle is reported by hand, with the group's number as the event's id and the header as
    // its source, which is what lets the summary close the right group. Group 2 must stay open.
    wxCommandEvent toggled(wxEVT_BUTTON, 1);
    toggled.SetEventObject(header);
    summary.GetEventHandler()->ProcessEvent(toggled);
    PumpEvents();
    EXPECT_FALSE(summary.IsGroupOpen(1));
    EXPECT_TRUE(summary.IsGroupOpen(2));
    EXPECT_EQ(Cell(summary, L"*PageSize", 0), "A4");
    EXPECT_EQ(Cell(summary, L"*PageSize", 2), "") << "a job without the setting";
    EXPECT_TRUE(SaveScreenshot(frame, "details-panel-open-and-closed-group"));
}

} // namespace
