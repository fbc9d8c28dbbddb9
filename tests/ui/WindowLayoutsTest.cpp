// The job window and the dialogs in English and in every shipped language: each window takes the
// room its texts need and nothing in it is cut, cramped or drawn over something else
// (LayoutFaults), also once the user opens a page's sub-groups; the print-range hint stays inside
// its box.
#include "BookletDialogs.h"
#include "JobWindow.h"
#include "LayoutCheck.h"
#include "MixedMediaDialogs.h"
#include "RangeControls.h"
#include "Screenshot.h"
#include "StderrCapture.h"
#include "StringTables.h"
#include "WatermarkSession.h"

#include "BmDlgGangupPrint.h"
#include "JPDlgMMTab.h"
#include "JPGroupContainer.h"
#include "JPGroupControlBase.h"
#include "JPGroupPanelBase.h"
#include "JPPanelHeader.h"
#include "JPStampingControls.h"
#include "JPStampingPanel.h"
#include "JPUIPageRange.h"

#include "CNNotebook.h"
#include "JPResourceManager.h"
#include "UILanguageManager.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <array>
#include <string>

namespace {

// Every language the module ships a table for, and English.
constexpr const auto& LayoutLanguages = ShippedLanguages;

// Joins the faults into one text, one to a line, and gives an empty text when there are none.
// Comparing that with "" makes a failing check print every fault at once instead of just a count.
std::string Listed(const std::vector<std::string>& faults)
{
    std::string text;
    for (const std::string& fault : faults)
        text += "\n  " + fault;
    return text;
}

// Picks the language in which a test saves a picture; the layout checks themselves run in all of
// them.
bool IsShownLanguage(const ScreenshotLanguage& language, wxLanguage shown)
{
    return language.language == shown;
}

class JobWindowLayouts : public JobWindowTest
{
protected:
    // The window on the description file, its server with `features`.
    JPFrame& OpenWindow(const std::string& fixture, const ServerFeatures& features = {})
    {
        // The features are captured by reference, so the callback must not be kept beyond this
        // call: the default argument is a temporary of the caller's expression.
        Begin({{L"401", L"Booklet", {}}, {L"402", L"Flyer", {}}}, L"KRD", UIFixture(fixture),
              [&features](FakeHost::Scenario& scenario) {
                  scenario.withDefaultsSlot = true;
                  for (const auto& [name, value] : features)
                      scenario.features[name] = value;
              });
        return Build(1);
    }
};

// The hint of the print-range control and the box it stands in.
struct RangeHint
{
    // Both stay null when the control has no such child, so a caller has to check them before use.
    wxStaticText* hint = nullptr;
    wxStaticBox* box = nullptr;
};

// Finds the hint by its text in the language loaded now, so the string table the control was built
// with must still be in place. If there are several static boxes, the last one wins.
RangeHint FindHint(JPUIPageRange& control)
{
    wxString text =
        UILanguageManager::Localize1("Enter print range separated by commas. (e.g. 1,4,5-20)");
    RangeHint found;
    for (wxWindow* child : control.GetChildren()) {
        if (auto* box = dynamic_cast<wxStaticBox*>(child))
            found.box = box;
        else if (auto* label = dynamic_cast<wxStaticText*>(child);
                 label != nullptr && label->GetLabelText() == text)
            found.hint = label;
    }
    return found;
}

// The box's inside, where its rows stand: within its frame and below its label.
wxRect Inside(wxStaticBox& box)
{
    // The top border includes the room for the label, the other one counts for the left, right and
    // bottom. A box at (10, 20) of 200 by 100 with borders 18 and 5 gives (15, 38) of 190 by 77.
    // The result is in the coordinates of the box's parent, the same as those of its sibling
    // controls.
    int top = 0;
    int other = 0;
    box.GetBordersForSizer(&top, &other);
    const wxRect rect = box.GetRect();
    return wxRect(rect.x + other, rect.y + top, rect.width - 2 * other, rect.height - top - other);
}

} // namespace

// Builds a fresh window for each pair of language and description file, then checks the whole
// frame once per notebook page, since a fault may show up only while its page is selected.
TEST_F(JobWindowLayouts, EveryPageShowsWholeInTheShippedLanguages)
{
    struct Case
    {
        const char* fixture;
        const char* shows;
    };
    const Case cases[] = {
        {"feature-panels.ppd", "twelve pages, box groups, sub-groups and the print range"},
        {"layout-panel.ppd", "the layout page's Normal, Booklet and Gang-up Print boxes"},
    };
    for (const ScreenshotLanguage& shown : LayoutLanguages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(shown.name) + ", " + c.shows);
            // Loaded before the window is built, so that its texts are made in this language. It
            // lives to the end of the round and so outlasts the window, which TearDown closes.
            const ScopedStringTable table(shown.language, TableSource::Shipped);
            JPFrame& frame = OpenWindow(c.fixture);
            CNNotebook& notebook = *frame.GetNotebook();
            for (std::size_t page = 0; page < notebook.GetPageCount(); ++page) {
                SCOPED_TRACE(notebook.GetPageText(page).utf8_string());
                notebook.SetSelection(page);
                // Lets the page change and its layout settle; the positions measured next would
                // otherwise be those of the page before.
                PumpEvents();
                EXPECT_EQ(Listed(LayoutFaults(frame)), "");
            }
            if (IsShownLanguage(shown, wxLANGUAGE_RUSSIAN) &&
                std::string(c.fixture) == "feature-panels.ppd") {
                notebook.SetSelection(notebook.GetPageCount() - 1);
                PumpEvents();
                EXPECT_TRUE(SaveScreenshot(frame, "job-window-every-tab-russian"));
            }
            if (IsShownLanguage(shown, wxLANGUAGE_FRENCH) &&
                std::string(c.fixture) == "layout-panel.ppd") {
                frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPLayout"));
                PumpEvents();
                EXPECT_TRUE(SaveScreenshot(frame, "job-window-layout-page-french"));
            }
            // The fixture is reset by hand for the next round. SetUp also runs after the last one,
            // because the test framework calls TearDown once more when the test ends and needs
            // something to take down.
            TearDown();
            SetUp();
        }
    }
}

namespace {

// Clicks the header of every sub-group of the shown page that is not as `open` asks.
void ClickSubGroupHeaders(JPFrame& frame, bool open)
{
    // Works on the page shown now, which must have a control container: none of the steps of this
    // chain is checked for null.
    JPGroupControlBase* rows = frame.GetGroupContainer()->GetCurrentPanel()->GetControlContainer();
    for (JPUIContainer* subGroup : rows->GetSubGroups()) {
        // A click toggles a sub-group, so one that already stands as asked must be left alone or
        // it would end up the wrong way round.
        if (subGroup->IsOpen() == open)
            continue;
        // The event goes to the container that holds the rows, with the header as its object to
        // tell which sub-group is meant; no mouse position is set.
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(subGroup->GetSubHeader());
        rows->GetEventHandler()->ProcessEvent(up);
    }
    PumpEvents();
}

} // namespace

// The window is laid out on the page it opens on, with its sub-groups closed; the media page's
// mixed-media sub-group, opened later, is wider than that page in most languages (its row of
// buttons), and was cut on the right.
TEST_F(JobWindowLayouts, ASubGroupOpenedOnAnotherPageThanTheFirstShowsWhole)
{
    for (const ScreenshotLanguage& shown : LayoutLanguages) {
        SCOPED_TRACE(shown.name);
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        Begin({{L"401", L"Brochure", {{L"PageSize", L"A4"}}}}, L"KRD",
              UIFixture("mixed-media-dialogs.ppd"));
        JPFrame& frame = Build(1, [](JPUISession& session) {
            session.GetControlInfo()->SetControlSetting(L"*QnMMInUse", L"True");
        });
        // Holds the premise of the test: had the window opened on the media page, it would have
        // been laid out for that page and a pass would prove nothing.
        ASSERT_NE(frame.GetGroupContainer()->GetCurrentPanel()->GetGroup().key, L"FPMedia");
        frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPMedia"));
        PumpEvents();
        ClickSubGroupHeaders(frame, /*open=*/true);
        // Without the mixed-media control there would be nothing wide on the page, and the layout
        // check would pass for the wrong reason.
        ASSERT_NE(frame.GetMixedMediaUI(), nullptr);
        EXPECT_EQ(Listed(LayoutFaults(frame)), "");
        if (IsPictured(shown.language)) {
            // Scrolled down to the mixed-media control's buttons.
            JPGroupControlBase* rows =
                frame.GetGroupContainer()->GetCurrentPanel()->GetControlContainer();
            // The range is the full height in scroll units, more than the furthest position that
            // can be reached, so the view stops at the bottom.
            rows->Scroll(0, rows->GetScrollRange(wxVERTICAL));
            PumpEvents();
            EXPECT_TRUE(SaveScreenshot(frame, std::string("media-page-mixed-media-") + shown.name));
        }
        // Closed again, as the next window of the process finds them in the UI state.
        ClickSubGroupHeaders(frame, /*open=*/false);
        TearDown();
        SetUp();
    }
}

// Drags the scrollbar of each page and checks two things: the toolkit writes no critical message,
// and the controls move by exactly the distance scrolled.
TEST_F(JobWindowLayouts, EveryPageScrollsWithoutToolkitWarnings)
{
    // Pages with hidden children: closed sub-groups, radio buttons' hidden partners.
    const char* const fixtures[] = {"basic-panel.ppd", "feature-panels.ppd", "image-shift.ppd",
                                    "mixed-media-control.ppd", "layout-panel.ppd"};
    for (const char* fixture : fixtures) {
        SCOPED_TRACE(fixture);
        JPFrame& frame = OpenWindow(fixture);
        frame.SetSize(frame.GetSize().x, 460); // lower than the longer pages: they scroll
        PumpEvents();
        CNNotebook& notebook = *frame.GetNotebook();
        // Counts the pages that really scrolled, so that a description file whose pages all fit
        // the window cannot pass without testing anything.
        int scrolledPages = 0;
        for (std::size_t page = 0; page < notebook.GetPageCount(); ++page) {
            SCOPED_TRACE(notebook.GetPageText(page).utf8_string());
            notebook.SetSelection(page);
            PumpEvents();
            JPGroupControlBase* rows =
                frame.GetGroupContainer()->GetCurrentPanel()->GetControlContainer();
            if (rows == nullptr || rows->GetChildren().empty())
                continue;
            // The first child serves as the marker: its position before and after shows how far
            // the rows moved.
            wxWindow& first = *rows->GetChildren().front();
            const int top = first.GetPosition().y;
            // Started only after the page is shown and settled, so that just the messages written
            // while scrolling count against it.
            StderrCapture errors;
            // If the capture did not work, the text would be empty and the search for warnings
            // below would pass unseen.
            ASSERT_TRUE(errors.IsCapturing());
            // Three steps down and then one back up, from 6 to 2, so that both directions are
            // tried.
            for (int position : {1, 3, 6, 2}) {
                wxScrollWinEvent scrolled(wxEVT_SCROLLWIN_THUMBTRACK, position, wxVERTICAL);
                scrolled.SetEventObject(rows);
                rows->GetEventHandler()->ProcessEvent(scrolled);
                PumpEvents();
            }
            const int scrolledBy = rows->GetViewStart().y;
            const int movedTo = first.GetPosition().y;
            // Ends the capture before the checks, so that their own output is not swallowed.
            const std::string written = errors.Stop();
            EXPECT_EQ(written.find("Gtk-CRITICAL"), std::string::npos) << written;
            // A page that fits the window stays at 0 and has no movement to compare.
            if (scrolledBy > 0) {
                ++scrolledPages;
                int unitX = 0, unitY = 0;
                rows->GetScrollPixelsPerUnit(&unitX, &unitY);
                // The view start counts scroll units, the position pixels. With units of 10
                // pixels, a row that began at 4 must stand at -16 after scrolling by 2.
                EXPECT_EQ(movedTo, top - scrolledBy * unitY) << "the rows did not follow";
            }
        }
        EXPECT_GT(scrolledPages, 0) << "no page scrolled";
        TearDown();
        SetUp();
    }
}

// Runs each language with the page rows alone and again with the records and sheets rows, which
// leave the hint more neighbours to collide with.
TEST_F(JobWindowLayouts, ThePrintRangeHintLiesInsideItsBoxAndMeetsNoOtherControl)
{
    struct Case
    {
        const char* rows;
        ServerFeatures features;
    };
    const Case cases[] = {
        {"pages", {}},
        {"pages, records and sheets", RecordsAndSheets()},
    };
    for (const ScreenshotLanguage& shown : LayoutLanguages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(shown.name) + ", " + c.rows);
            const ScopedStringTable table(shown.language, TableSource::Shipped);
            JPFrame& frame = OpenWindow("feature-panels.ppd", c.features);
            frame.SetSize(frame.GetSize().x, 1000); // the whole page in view
            frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPJobInfo"));
            PumpEvents();
            // The cast gives null both when the key has no control and when the control is of
            // another type; the assertion below catches either.
            auto* control = dynamic_cast<JPUIPageRange*>(PanelControl(frame, L"*QnPageRange"));
            ASSERT_NE(control, nullptr);
            const RangeHint found = FindHint(*control);
            ASSERT_NE(found.hint, nullptr);
            ASSERT_NE(found.box, nullptr);
            const wxRect hint = found.hint->GetRect();
            // Both rectangles are relative to the control, the parent of hint and box alike, so
            // they can be compared without conversion.
            EXPECT_TRUE(Inside(*found.box).Contains(hint));
            // The best size is the room the text needs; a label given less in either direction
            // would lose part of it.
            EXPECT_GE(hint.GetHeight(), found.hint->GetBestSize().GetHeight()) << "cut";
            EXPECT_GE(hint.GetWidth(), found.hint->GetBestSize().GetWidth()) << "cut";
            for (wxWindow* other : control->GetChildren()) {
                // The hint is meant to overlap its own box, and hidden controls may share its
                // place without being seen.
                if (other == found.hint || other == found.box || !other->IsShown())
                    continue;
                EXPECT_FALSE(other->GetRect().Intersects(hint))
                    << other->GetClassInfo()->GetClassName() << " \"" << other->GetLabel() << "\"";
            }
            if (IsShownLanguage(shown, wxLANGUAGE_FRENCH) && !c.features.empty()) {
                EXPECT_TRUE(SaveScreenshot(*control, "print-range-french"));
            }
            TearDown();
            SetUp();
        }
    }
}

namespace {

class MixedMediaDialogLayouts : public MixedMediaDialogsTest
{
protected:
    // The tab dialog, with its presets row when given the presets file (tabs) or without (a
    // tab set).
    std::unique_ptr<wxDialog> TabDialog(const std::wstring& presetsFile)
    {
        // The pointer is used without a check, so a session must be open under m_id before this is
        // called.
        JPUIConfig& config = *GetJPUIConfig(m_id);
        // Position and column widths are set before the dialog is built, so that each one starts
        // from the same values whatever the config held.
        config.m_nMMTabDlgX = config.m_nMMTabDlgY = -1;
        config.m_nMMTabPageWidth = 70;
        config.m_nMMTabTextWidth = 160;
        config.m_nMMTabTextAttrWidth = -1;
        return std::make_unique<JPDlgMMTab>(m_id, &Frame(), &Owner(), presetsFile);
    }
    // The test below runs many rounds on one fixture object, so members keep their values between
    // them. Without this, the next round would start with the owner pointer of the round before.
    void TearDown() override
    {
        MixedMediaDialogsTest::TearDown();
        m_owner = nullptr;
    }
};

} // namespace

TEST_F(MixedMediaDialogLayouts, TheEditDialogsShowWholeInTheShippedLanguages)
{
    struct Kind
    {
        const char* name;
        // A factory and not a finished dialog: it reads m_id and the owner when called, after Open
        // has made the session of the current language.
        std::function<std::unique_ptr<wxDialog>()> make;
    };
    const Kind kinds[] = {
        {"page-range",
         [this] {
             return std::make_unique<JPDlgMMPageRange>(m_id, &Frame(), &Owner(),
                                                       /*jobWide=*/false);
         }},
        {"blank", [this] { return std::make_unique<JPDlgMMBlank>(m_id, &Frame(), &Owner()); }},
        {"cover", [this] { return std::make_unique<JPDlgMMCover>(m_id, &Frame(), &Owner()); }},
        {"tab", [this] { return TabDialog(Session().GetResources().GetTabPresetsFileName()); }},
        {"tab-set", [this] { return TabDialog(std::wstring()); }},
    };
    for (const ScreenshotLanguage& shown : LayoutLanguages) {
        SCOPED_TRACE(shown.name);
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        // The session, its range and the owner have to exist before the first factory runs; all
        // kinds in this language then share them.
        Open();
        AddRange(L"3-4");
        Owner();
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(kind.name);
            // Destroyed at the end of its round, so each dialog is gone before the next is made
            // and before TearDown closes the session it works on.
            std::unique_ptr<wxDialog> dialog = kind.make();
            dialog->Show();
            PumpEvents();
            EXPECT_EQ(Listed(LayoutFaults(*dialog)), "");
            if (IsShownLanguage(shown, wxLANGUAGE_RUSSIAN)) {
                EXPECT_TRUE(SaveScreenshot(*dialog, std::string("mixed-media-") + kind.name + "-" +
                                                        shown.name));
            }
            dialog->Hide();
        }
        TearDown();
        SetUp();
    }
}

namespace {

class WatermarkDialogLayouts : public WatermarkTest
{
};

} // namespace

TEST_F(WatermarkDialogLayouts, TheDialogAndTheStampingPanelShowWholeInTheShippedLanguages)
{
    for (const ScreenshotLanguage& shown : LayoutLanguages) {
        for (const char* fixture : {"watermark-color.ppd", "watermark-grey.pdd"}) {
            SCOPED_TRACE(std::string(shown.name) + ", " + fixture);
            const ScopedStringTable table(shown.language, TableSource::Shipped);
            OpenDevice(fixture);
            // The dialog gets a bare pointer, so the watermark is declared outside the dialog's
            // block and outlives it.
            std::unique_ptr<QnWatermark> watermark = NewWatermark();
            {
                // The block ends the dialog before the stamping panel is built, so the two are
                // never on screen together.
                JPDlgWatermark dialog(
                    Id(), &Frame(), watermark.get(),
                    UILanguageManager::Localize1("Edit Watermark").ToStdWstring());
                dialog.Show();
                PumpEvents();
                EXPECT_EQ(Listed(LayoutFaults(dialog)), "");
                if (IsShownLanguage(shown, wxLANGUAGE_JAPANESE) &&
                    std::string(fixture) == "watermark-color.ppd") {
                    EXPECT_TRUE(SaveScreenshot(dialog, "watermark-dialog-japanese"));
                }
            }
            // Not deleted here: as a child of the frame it belongs to the frame, which destroys
            // its children with itself.
            auto* panel = new JPStampingPanel(
                Id(), &Frame(),
                KeyValue(L"FPStamping", UILanguageManager::Localize1("Stamping").ToStdWstring()));
            // The controls must be created first: the sizing, the settings and the sub-groups
            // below all work on what this call builds.
            panel->CreateControlUI(Id());
            Frame().SetClientSize(720, 520);
            panel->SetSize(Frame().GetClientSize());
            JPGroupControlBase& container = *panel->GetControlContainer();
            container.SetUISettings();
            container.UpdateUIs();
            // Its watermark sub-group opened as a click on its header opens it.
            for (JPUIContainer* subGroup : container.GetSubGroups()) {
                // Other kinds of sub-group give null and are passed over. One that is already open
                // is skipped as well, since the click would close it.
                auto* stamping = dynamic_cast<JPStampingControls*>(subGroup);
                if (stamping != nullptr && !stamping->IsOpen()) {
                    wxMouseEvent click(wxEVT_LEFT_UP);
                    click.SetEventObject(stamping->GetSubHeader());
                    container.OnLButtonUp(click);
                }
            }
            PumpEvents();
            EXPECT_EQ(Listed(LayoutFaults(Frame())), "") << "stamping panel";

            if (IsShownLanguage(shown, wxLANGUAGE_JAPANESE) &&
                std::string(fixture) == "watermark-color.ppd") {
                EXPECT_TRUE(SaveScreenshot(Frame(), "stamping-panel-japanese"));
            }
            TearDown();
            SetUp();
        }
    }
}

namespace {

class BookletDialogLayouts : public BookletDialogTest
{
};

} // namespace

// Walks the wizard with its Next button as a user would, checking each page on the way, then its
// second notebook page, and last the gang-up dialog on the same session.
TEST_F(BookletDialogLayouts, TheWizardsPagesAndTheGangUpDialogShowWholeInTheShippedLanguages)
{
    for (const ScreenshotLanguage& shown : LayoutLanguages) {
        SCOPED_TRACE(shown.name);
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        OpenDialogs({{Booklet, L"TwoUp"}, {CoverOn, L"True"}});
        {
            BmDlgBookletMaker wizard(Id(), &Frame());
            // The checks run from inside the modal loop, while the wizard is up; the statement
            // returns only after the wizard has been closed.
            RunModal(wizard, [&] {
                // The limit keeps a wizard whose Next button does not lead on from looping
                // forever.
                for (int step = 0; step < 10; ++step) {
                    SCOPED_TRACE(ShownPage(wizard));
                    EXPECT_EQ(Listed(LayoutFaults(wizard)), "");
                    const JPUIBase* next = wizard.GetNextButton();
                    // Tested after the layout check, so the page the walk ends on has been checked
                    // too.
                    if (ShownPage(wizard) == 6 || next == nullptr)
                        break;
                    Press(wizard, next);
                }
                wizard.GetNotebook()->SetSelection(1);
                PumpEvents();
                SCOPED_TRACE("advanced");
                EXPECT_EQ(Listed(LayoutFaults(wizard)), "");
                // Closes the wizard and so ends the modal loop; without it RunModal would have
                // nothing to return on.
                ClickButton(wizard, wxID_CANCEL);
            });
        }
        {
            BmDlgGangupPrint gangup(Id(), &Frame(),
                                    UILanguageManager::Localize1("Gang-up Print").ToStdWstring());
            // Shown without a modal loop, so the checks can follow directly; the block destroys
            // the dialog before TearDown.
            gangup.Show();
            PumpEvents();
            EXPECT_EQ(Listed(LayoutFaults(gangup)), "") << "gang-up print";
        }
        TearDown();
        SetUp();
    }
}
