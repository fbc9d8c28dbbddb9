// The job-properties window as a host runs it through JP1_1OpenUI: OK, Print, Cancel, the
// close box, a failing validation, and the host ending the server session meanwhile.
#include "JobWindow.h"

#include "CNChoice.h"
#include "CNNotebook.h"
#include "JPGroupContainer.h"
#include "JPGroupControlBase.h"
#include "CNComboBox.h"
#include "JPUIComboBox.h"
#include "JPGroupPanelBase.h"
#include "JPUIContainer.h"
#include "UserInput.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

bool Holds(const Pairs& pairs, const std::wstring& key, const std::wstring& value)
{
    return std::find(pairs.begin(), pairs.end(), std::make_pair(key, value)) != pairs.end();
}

bool HoldsKey(const Pairs& pairs, const std::wstring& key)
{
    return std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == key; });
}

// The control container of the notebook's page `index`.
JPUIContainer& PageControls(JPFrame& frame, int index)
{
    // The index is not checked against the number of panels, so it must be that of an existing
    // page.
    return *frame.GetGroupContainer()->GetGroupPanels()[static_cast<std::size_t>(index)]
                ->GetControlContainer();
}

// An item whose value never validates.
class RefusingItem : public UIBase
{
public:
    explicit RefusingItem(wxWindow* parent) : UIBase(parent, "refusing") {}
    // The control pointer is left as the caller passed it, so the refusal points to no particular
    // control.
    bool ValidateSetting(wxControl**) override { return false; }
};

class JobWindowHost : public JobWindowTest
{
};

} // namespace

TEST_F(JobWindowHost, OKSavesTheValueChangedThroughAControlAndNothingElse)
{
    Begin(ThreeJobs());
    const JPRETURN_CODE code = Run(1, [](JPFrame& frame) {
        frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPMedia"));
        PumpEvents();
        auto* media = dynamic_cast<JPUIComboBox*>(PanelControl(frame, L"*MediaType"));
        // A failed assertion in a script returns from the script only and leaves the window open;
        // the watchdog in Run then ends the modal loop after 20 seconds.
        ASSERT_NE(media, nullptr);
        ASSERT_TRUE(ChooseItem(*media->GetComboBoxHandle(), "Gloss"));
        Click(frame, wxID_OK);
    });
    EXPECT_EQ(code, 0);
    for (int32_t job = 0; job < 3; ++job) {
        SCOPED_TRACE(job);
        const Pairs values = HostValues(job);
        // The host's key lacks the asterisk that the option has in the window. One choice in the
        // window reaches the lists of all three jobs.
        EXPECT_TRUE(Holds(values, L"MediaType", L"Gloss"));
        EXPECT_FALSE(HoldsKey(values, L"Duplex")); // unchanged: only changes are saved
    }
}

TEST_F(JobWindowHost, PrintReturnsTwoAfterTheHostSavedAndPrintedTheJobs)
{
    Begin(ThreeJobs());
    const JPRETURN_CODE code = Run(1, [](JPFrame& frame) {
        ASSERT_TRUE(frame.FindWindow(JPFrame::IdPrint)->IsShown());
        Click(frame, JPFrame::IdPrint);
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(Host().SavedJobs().size(), 3u);
    EXPECT_TRUE(Host().WasCalled("PrintJob 101"));
    EXPECT_TRUE(Host().WasCalled("PrintJob 103"));
}

TEST_F(JobWindowHost, CancelAndTheCloseBoxReturnOneAndKeepTheHostsLists)
{
    Begin(ThreeJobs());
    // Read before a window opens, this is the list that both ways of closing must leave as it was.
    const Pairs given = HostValues(0);
    const std::function<void(JPFrame&)> ends[] = {
        [](JPFrame& frame) {
            // A plain check is used instead of an assertion, so the script still goes on to close
            // the window; PanelControl has already recorded the failure. The selection gives the
            // closing something to discard.
            if (JPUIBase* media = PanelControl(frame, L"*MediaType"))
                media->SetUISelection(1L);
            Click(frame, wxID_CANCEL);
        },
        [](JPFrame& frame) {
            if (JPUIBase* media = PanelControl(frame, L"*MediaType"))
                media->SetUISelection(1L);
            frame.Close();
        },
    };
    for (const auto& end : ends) {
        EXPECT_EQ(Run(1, end), 1);
        EXPECT_EQ(HostValues(0), given);
    }
}

TEST_F(JobWindowHost, AFailingValidationKeepsTheWindowOpenOnTheFailingPanel)
{
    Begin(ThreeJobs());
    int shownPage = -1;
    bool stayedOpen = false;
    const JPRETURN_CODE code = Run(1, [&](JPFrame& frame) {
        JPUIContainer& layout = PageControls(frame, 2);
        layout.AddUIBase(new RefusingItem(&layout), /*inDialog=*/false);
        Click(frame, wxID_OK);
        // Both values are read between OK and Cancel, while the refusal is the only thing that can
        // have kept the window open.
        stayedOpen = frame.IsModal();
        shownPage = frame.GetNotebook()->GetSelection();
        Click(frame, wxID_CANCEL);
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shownPage, 2);
}

TEST_F(JobWindowHost, AnEndedServerSessionClosesAChildDialogFirstThenTheWindow)
{
    Begin(ThreeJobs());
    std::vector<std::string> closed;
    void* handle = Handle();
    const JPRETURN_CODE code = Run(1, [&](JPFrame& frame) {
        wxDialog child(&frame, wxID_ANY, "Child");
        child.Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
            closed.push_back(frame.IsModal() ? "child, window still open" : "child after window");
            // Without Skip the dialog's own close handling would not run, and ShowModal below
            // would not return.
            event.Skip();
        });
        // The call is queued so that it runs inside the child's modal loop. Made directly, it
        // would end the session before the child is open.
        wxTheApp->CallAfter([handle] { JP1_1EndUISession(handle); });
        child.ShowModal();
        // This script still runs within the window's modal loop, so it pumps events until the
        // window is no longer modal and then records it as the second to close.
        PumpUntil([&] { return !frame.IsModal(); });
        closed.push_back(frame.IsModal() ? "window still open" : "window");
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(closed, (std::vector<std::string>{"child, window still open", "window"}));
}

TEST_F(JobWindowHost, ReturnAcceptsTheWindowWhereverTheFocusIs)
{
    Begin(ThreeJobs());
    const JPRETURN_CODE code = Run(1, [](JPFrame& frame) {
        // The job chooser is not a button, so Return has to get past the focused control to reach
        // OK.
        frame.GetJobChoice()->SetFocus();
        PumpEvents();
        PressKey(WXK_RETURN);
        PumpUntil([&] { return !frame.IsModal(); });
    });
    EXPECT_EQ(code, 0);
}

TEST_F(JobWindowHost, TitlesTheWindowWithTheHostsCaptionOrLeavesItUntitled)
{
    struct Case
    {
        const char* caption;
        wxString title;
    };
    // The literals are split before "b" because it is a hex digit and would otherwise be read as
    // part of the escape. The bytes c3 b6 are UTF-8 for one letter, while 80 cannot start a
    // character, so that caption is dropped whole.
    const Case cases[] = {
        {"Job Properties", "Job Properties"},
        {"J\xc3\xb6" "b", wxString::FromUTF8("J\xc3\xb6" "b")},
        {"a\x80" "b", ""}, // a stray continuation byte
    };
    Begin(ThreeJobs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The start value tells a window that never opened from one with an empty title, which the
        // last case expects.
        wxString title = "(not opened)";
        Run(1, [&](JPFrame& frame) {
            title = frame.GetTitle();
            Click(frame, wxID_CANCEL);
        }, c.caption);
        EXPECT_EQ(title, c.title);
    }
}

TEST_F(JobWindowHost, TheNextWindowOpensOnThePageAndWithTheSizeTheLastOneClosedWith)
{
    Begin(ThreeJobs());
    // Both windows belong to one server session, with no TearDown between them, so the second can
    // find what the first left when it closed.
    Run(1, [](JPFrame& frame) {
        frame.SelectGroupPanel(3);
        frame.SetSize(700, 560);
        PumpEvents();
        Click(frame, wxID_OK);
    });
    int page = -1;
    wxSize size;
    Run(1, [&](JPFrame& frame) {
        page = frame.GetNotebook()->GetSelection();
        size = frame.GetSize();
        Click(frame, wxID_CANCEL);
    });
    EXPECT_EQ(page, 3);
    EXPECT_EQ(size, wxSize(700, 560));
}
