// The layout panel in the real job-properties window over tests/fixtures/ui/layout-panel.ppd:
// the three boxes, their radio buttons and rows, enabling and locking, the booklet dialogs' OK and
// Cancel, "R&eset", and the plain panel of an older booklet maker.
#include "JobWindow.h"
#include "Screenshot.h"
#include "StderrCapture.h"

#include "BmDlgBookletMaker.h"
#include "BmDlgGangupPrint.h"
#include "JPLayoutControls.h"
#include "JPLayoutPanel.h"
#include "JPUIBaseControl.h"

#include "UILanguageManager.h"

#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Drives the layout panel through a real window and reads the result from both sides: the controls
// on screen and the settings in the model. Open prepares two booklet makers and the fixture PPD,
// can set the choice beforehand, then selects the panel and fills and enables its controls. Tests
// go on from there with Choose for a radio button, or with AnswerNext followed by OpenBookletUI
// for a modal dialog. Choices count 0 normal, 1 booklet, 2 gang-up, while the two boxes with
// settings count from 0, so box b belongs to choice b + 1.
constexpr int DialogOK = 5100;
constexpr int DialogCancel = 5101;

class LayoutPanelTest : public JobWindowTest
{
protected:
    // `choice` ("*QnRIPBooklet") is set before the window is built.
    JPLayoutControls& Open(JPUIScope scope = 1, const wchar_t* choice = nullptr)
    {
        Begin({{L"401", L"Booklet", {}}, {L"402", L"Flyer", {}}}, L"KRD",
              UIFixture("layout-panel.ppd"), [](FakeHost::Scenario& scenario) {
                  scenario.withDefaultsSlot = true;
                  // Differs from nothing on screen at first; the reset test reads it back to see
                  // that Booklet starts again from these defaults.
                  scenario.ppdDefaults = {{L"QnBookCreep", L"True"}};
              });
        // The callback runs against the session before the window exists, so the panel has to pick
        // the choice up from the model by itself. A null `choice` leaves the model as it was.
        JPFrame& frame = Build(scope, [choice](JPUISession& session) {
            if (choice != nullptr)
                session.GetControlInfo()->SetControlSetting(L"*QnRIPBooklet", choice);
        });
        m_frame = &frame;
        JPLayoutControls* controls = frame.GetLayoutUI();
        EXPECT_NE(controls, nullptr);
        frame.SelectGroupPanel(CStdStr<wchar_t>(L"FPLayout"));
        // Settings are filled in before the controls are enabled, and the events are pumped last,
        // so a test starts from a settled panel.
        controls->SetUISettings();
        controls->EnableUIs(true);
        PumpEvents();
        return *controls;
    }
    JPFrame& Window() { return *m_frame; }

    static wxRadioButton& Radio(JPLayoutControls& controls, int choice)
    {
        auto* radio = dynamic_cast<wxRadioButton*>(controls.FindWindow(controls.GetRadioUIId(choice)));
        EXPECT_NE(radio, nullptr);
        return *radio;
    }
    // The radio button clicked as the toolkit reports it.
    static void Choose(JPLayoutControls& controls, int choice)
    {
        wxRadioButton& radio = Radio(controls, choice);
        // SetValue changes the button without sending an event, so the click is built and sent by
        // hand below. Both parts are needed: the first for what shows, the second for the panel's
        // handler.
        radio.SetValue(true);
        wxCommandEvent clicked(wxEVT_RADIOBUTTON, radio.GetId());
        clicked.SetEventObject(&radio);
        clicked.SetInt(1);
        // Runs the handlers before it returns; the pump after it lets through whatever they have
        // queued.
        radio.GetEventHandler()->ProcessEvent(clicked);
        PumpEvents();
    }
    static std::vector<bool> Checked(JPLayoutControls& controls)
    {
        return {Radio(controls, 0).GetValue(), Radio(controls, 1).GetValue(),
                Radio(controls, 2).GetValue()};
    }
    // `box` is 0 for booklet and 1 for gang-up, one less than the radio button's number. The same
    // holds for Settings and SummaryText.
    static wxWindow& Summary(JPLayoutControls& controls, int box)
    {
        return *controls.FindWindow(controls.GetSettingUIId(box));
    }
    static wxWindow& Settings(JPLayoutControls& controls, int box)
    {
        return *controls.FindWindow(controls.GetButtonUIId(box));
    }
    static std::string SummaryText(JPLayoutControls& controls, int box)
    {
        return Summary(controls, box).GetLabel().ToStdString();
    }
    bool Locked(const wchar_t* key) const
    {
        // Starts as false, so a key for which the model leaves the variable alone reads as
        // unlocked.
        bool locked = false;
        Model().GetControlLocked(key, locked);
        return locked;
    }
    // The dialog of the class that opens next is answered from inside its modal loop.
    template <typename Dialog> void AnswerNext(int button, const std::function<void()>& before = {})
    {
        // Has to be called before the dialog is opened, since opening it blocks. The queued call
        // runs once the dialog's own event loop is going. `button` and `before` are captured by
        // value because AnswerNext has returned by then.
        wxTheApp->CallAfter([button, before] {
            for (wxWindow* window : wxTopLevelWindows) {
                // Matching on the class and on being shown passes over the main window and dialogs
                // of other kinds.
                if (auto* dialog = dynamic_cast<Dialog*>(window); dialog != nullptr && dialog->IsShown()) {
                    if (before)
                        before();
                    ClickButton(*dialog, button);
                    return;
                }
            }
            ADD_FAILURE() << "no dialog is open";
        });
    }

private:
    JPFrame* m_frame = nullptr;
};

TEST_F(LayoutPanelTest, ExactlyOneRadioButtonIsCheckedAndOnlyTheChosenBoxIsEnabled)
{
    JPLayoutControls& controls = Open();
    JPUIBase* duplex = PanelControl(Window(), L"*QnDuplex");
    ASSERT_NE(duplex, nullptr);
    EXPECT_EQ(Checked(controls), (std::vector<bool>{true, false, false}));
    // Starting from 0, this walks all six changes between two different choices: 0 to 1, 1 to 2, 2
    // to 0, 0 to 2, 2 to 1 and 1 to 0. A control left enabled by one particular change is caught.
    for (int choice : {1, 2, 0, 2, 1, 0}) {
        SCOPED_TRACE(choice);
        Choose(controls, choice);
        std::vector<bool> expected(3, false);
        expected[static_cast<std::size_t>(choice)] = true;
        EXPECT_EQ(Checked(controls), expected);
        EXPECT_EQ(duplex->IsThisEnabled(), choice == 0);
        for (int box = 0; box < 2; ++box) {
            // The radio buttons of the boxes not chosen must stay enabled, or there would be no
            // way to switch to them.
            EXPECT_TRUE(Radio(controls, box + 1).IsThisEnabled());
            EXPECT_EQ(Summary(controls, box).IsThisEnabled(), choice == box + 1);
            EXPECT_EQ(Settings(controls, box).IsThisEnabled(), choice == box + 1);
        }
    }
    // The last choice was 0, so both boxes are disabled here, yet their summaries still tell the
    // settings they had when taken.
    EXPECT_EQ(SummaryText(controls, 0), "Saddle, Left Binding");
    EXPECT_EQ(SummaryText(controls, 1), "Gang-up Speed");
}

TEST_F(LayoutPanelTest, TheWindowOpensOnTheModelsChoice)
{
    struct Case
    {
        const wchar_t* value;
        std::vector<bool> checked;
        const char* picture;
    };
    const Case cases[] = {
        {L"False", {true, false, false}, "layout-panel-normal"},
        {L"TwoUpRight", {false, true, false}, "layout-panel-booklet"},
        {L"Double", {false, false, true}, "layout-panel-gangup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.value)));
        JPLayoutControls& controls = Open(1, c.value);
        EXPECT_EQ(Checked(controls), c.checked);
        controls.Scroll(0, c.checked[2] ? 1000 : 0); // the chosen box in view
        PumpEvents();
        EXPECT_TRUE(SaveScreenshot(Window(), c.picture));
        // Each case needs a new window built on its own choice, so the fixture is taken down and
        // set up again inside the loop. `controls` refers to the old window and must not be used
        // after this.
        TearDown();
        SetUp();
    }
}

TEST_F(LayoutPanelTest, EachBoxOpensWithItsRadioButtonAndTheBookletBoxesRowsShareALine)
{
    JPLayoutControls& controls = Open();
    for (int choice = 0; choice < 3; ++choice) {
        SCOPED_TRACE(choice);
        wxRadioButton& radio = Radio(controls, choice);
        wxWindow* pair = radio.GetParent();
        // The radio button sits in a small window of its own, and it is that window which the
        // box's sizer holds; position and order are therefore checked on the parent.
        auto* box = dynamic_cast<wxStaticBoxSizer*>(pair->GetContainingSizer());
        ASSERT_NE(box, nullptr) << "the radio button stands in its box";
        EXPECT_EQ(box->GetItem(std::size_t{0})->GetWindow(), pair) << "the box's first row";
        int top = 0;
        int side = 0;
        // The space the box's frame and title take: `top` keeps the first row clear of the title
        // line, `side` enters into the button's right edge below.
        box->GetStaticBox()->GetBordersForSizer(&top, &side);
        const wxRect frame = box->GetStaticBox()->GetRect();
        const wxRect row = pair->GetRect();
        EXPECT_GE(row.GetTop(), frame.GetTop() + top) << "below the box's top line";
        EXPECT_TRUE(frame.Contains(row)) << "inside the box";
        // The normal box has no summary and no settings button, and choice - 1 would give a box
        // number of -1.
        if (choice == 0)
            continue;
        // The summary and its button: one line under the radio button, the button at the right.
        const wxRect summary = controls.FindWindow(controls.GetSettingUIId(choice - 1))->GetRect();
        const wxRect button = controls.FindWindow(controls.GetButtonUIId(choice - 1))->GetRect();
        EXPECT_GT(summary.GetTop(), row.GetBottom());
        // Top plus bottom is twice the middle, which avoids halves. A summary from 10 to 28 gives
        // 38 and a button from 5 to 34 gives 39: a difference of 1, half a pixel, is allowed
        // because an odd and an even height cannot share a middle exactly.
        EXPECT_LE(std::abs((summary.GetTop() + summary.GetBottom()) -
                           (button.GetTop() + button.GetBottom())),
                  1);
        EXPECT_LE(summary.GetRight(), button.GetLeft());
        // GetRight is the last pixel inside, so 1 is added to get the edge. With the frame's last
        // pixel at 399 and a side border of 5, the button must end at 400 - 5 - 10 = 385, its own
        // last pixel being 384.
        EXPECT_EQ(button.GetRight() + 1, frame.GetRight() + 1 - side - 10);
    }
}

TEST_F(LayoutPanelTest, ScrollsWithoutToolkitWarnings)
{
    JPLayoutControls& controls = Open();
    Window().SetSize(Window().GetSize().x, 500); // lower than the page: it scrolls
    PumpEvents();
    // Starts only after the resize has settled, so what it collects comes from the scrolling
    // alone.
    StderrCapture errors;
    ASSERT_TRUE(errors.IsCapturing());
    int furthest = 0;
    // Down in growing steps and back to the top, as a dragged thumb would go, with the events
    // pumped after each step so that the moved controls are really laid out and drawn.
    for (int position : {1, 3, 6, 2, 0}) {
        wxScrollWinEvent scrolled(wxEVT_SCROLLWIN_THUMBTRACK, position, wxVERTICAL);
        scrolled.SetEventObject(&controls);
        controls.GetEventHandler()->ProcessEvent(scrolled);
        PumpEvents();
        furthest = std::max(furthest, controls.GetViewStart().y);
    }
    const std::string written = errors.Stop();
    // Keeps the test honest: a page that never moved would write no warnings either.
    EXPECT_GT(furthest, 0) << "the page did not scroll";
    EXPECT_EQ(written.find("Gtk-CRITICAL"), std::string::npos) << written;
}

TEST_F(LayoutPanelTest, ADisabledChoiceDisablesBothBookletBoxesButNotNormal)
{
    JPLayoutControls& controls = Open();
    // With Booklet chosen its summary and button are enabled, so finding them disabled afterwards
    // is owed to the model's change.
    Choose(controls, 1);
    ASSERT_EQ(Model().SetControlEnabled(L"*QnRIPBooklet", false), 0);
    // The model's change does not reach the screen by itself in this test; this call makes the
    // panel read the enabled state again.
    controls.EnableUIs(true);
    EXPECT_TRUE(Radio(controls, 0).IsThisEnabled());
    for (int box = 0; box < 2; ++box) {
        EXPECT_FALSE(Radio(controls, box + 1).IsThisEnabled());
        EXPECT_FALSE(Summary(controls, box).IsThisEnabled());
        EXPECT_FALSE(Settings(controls, box).IsThisEnabled());
    }
}

TEST_F(LayoutPanelTest, TheLockEditingWindowLocksThePanelsKeysButNeverTheChoice)
{
    JPLayoutControls& controls = Open(5);
    Choose(controls, 1);
    std::vector<CStdStr<wchar_t>> keys;
    controls.GetUIControlKeys(keys, /*withSubHeaders=*/false);
    // An empty list would let the loop below pass without checking a key.
    ASSERT_GE(keys.size(), 4u);
    for (const CStdStr<wchar_t>& key : keys)
        EXPECT_FALSE(Locked(key.c_str())) << wxString(key);

    // Locking the choice is what spreads: after EnableUIs the keys of the normal box and those of
    // the booklet settings are locked as well, though none of them was locked directly.
    ASSERT_EQ(Model().SetControlLocked(L"*QnRIPBooklet", true), 0);
    controls.EnableUIs(true);
    for (const wchar_t* key : {L"*QnDuplex", L"*QnOutputBin", L"*QnBookCreep", L"*QnBookCoverTray"})
        EXPECT_TRUE(Locked(key)) << wxString(key);
    // The lock control itself stays the user's.
    ASSERT_EQ(Model().SetControlLocked(L"*QnRIPBooklet", false), 0);
    // Called directly with the choice unlocked, to show that this step leaves the choice's own
    // lock alone.
    controls.LockBM3Controls();
    EXPECT_FALSE(Locked(L"*QnRIPBooklet"));
}

TEST_F(LayoutPanelTest, OKInTheDialogsRefreshesTheMemoryAndSummariesAndCancelChangesNeither)
{
    JPLayoutControls& controls = Open();
    Choose(controls, 1);
    ASSERT_EQ(SummaryText(controls, 0), "Saddle, Left Binding");

    // Cancel comes first, while the summary still shows the left binding; after the OK below it
    // would already read "Right" and a wrong refresh could not be seen.
    AnswerNext<BmDlgBookletMaker>(wxID_CANCEL,
                                  [this] { Model().SetControlSetting(L"*QnRIPBooklet", L"TwoUpRight"); });
    EXPECT_EQ(controls.OpenBookletUI(&controls, /*booklet=*/true), DialogCancel);
    EXPECT_EQ(SummaryText(controls, 0), "Saddle, Left Binding");

    AnswerNext<BmDlgBookletMaker>(wxID_OK,
                                  [this] { Model().SetControlSetting(L"*QnRIPBooklet", L"TwoUpRight"); });
    EXPECT_EQ(controls.OpenBookletUI(&controls, /*booklet=*/true), DialogOK);
    EXPECT_EQ(SummaryText(controls, 0), "Saddle, Right Binding");
    BookletChoice& choice = controls.GetChoice();
    // The summary is only the text; this looks into the remembered booklet settings, which are
    // what OK has to renew.
    EXPECT_EQ(choice.GetBMSetting(choice.GetBookletSettings()), L"TwoUpRight");

    Choose(controls, 2);
    AnswerNext<BmDlgGangupPrint>(wxID_OK);
    EXPECT_EQ(controls.OpenBookletUI(&controls, /*booklet=*/false), DialogOK);
    EXPECT_EQ(SummaryText(controls, 1), "Gang-up Speed");
    // The flag must be down again after the dialogs, or the panel would go on swallowing its
    // control events.
    EXPECT_FALSE(controls.GetChoice().IsDialogOpen());
}

TEST_F(LayoutPanelTest, ControlEventsAreSwallowedWhileADialogIsOpen)
{
    JPLayoutControls& controls = Open();
    // Sets the flag without a dialog, so the swallowing can be tested with no modal loop to
    // answer.
    controls.GetChoice().SetDialogOpen(true);
    // True means the event was dealt with, but nothing may come of it: below, the model's setting
    // is still False and the shown choice still 0.
    EXPECT_TRUE(controls.OnUIEvents(controls.GetRadioUIId(1)));
    EXPECT_TRUE(controls.OnUIEvents(controls.GetButtonUIId(0)));
    CStdStr<wchar_t> value;
    Model().GetControlCurrentSetting(L"*QnRIPBooklet", value);
    EXPECT_EQ(value, L"False");
    EXPECT_EQ(controls.GetChoice().GetShownChoice(), 0);
    controls.GetChoice().SetDialogOpen(false);
}

TEST_F(LayoutPanelTest, ResetForgetsBothMemories)
{
    JPLayoutControls& controls = Open();
    // Taking both boxes in turn fills both memories, so the reset has something to forget.
    Choose(controls, 1);
    Choose(controls, 2);
    ASSERT_EQ(SummaryText(controls, 0), "Saddle, Left Binding");
    auto* panel = dynamic_cast<JPLayoutPanel*>(controls.GetParent());
    ASSERT_NE(panel, nullptr);
    // The button is known to the panel by its label, so the label goes through the same
    // translation the window's buttons use.
    EXPECT_TRUE(panel->OnButtonCommand(UILanguageManager::Localize1("R&eset")));
    EXPECT_EQ(SummaryText(controls, 0), "None");
    EXPECT_EQ(Checked(controls), (std::vector<bool>{true, false, false}));
    // Taking Booklet again starts from the server's defaults.
    Choose(controls, 1);
    CStdStr<wchar_t> creep;
    Model().GetControlCurrentSetting(L"*QnBookCreep", creep);
    EXPECT_EQ(creep, L"True");
}

TEST_F(LayoutPanelTest, TakingBookletMovesAPageRangeIntoTheOutputSheets)
{
    JPLayoutControls& controls = Open();
    ASSERT_GE(Model().SetControlSetting(L"*QnPageRange", L"1-5"), 0);
    // Brings the window in line with the value written straight to the model, before the choice is
    // changed.
    Window().UpdateUIFromControl(L"*QnPageRange");
    const auto current = [this](const wchar_t* key) {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    };
    Choose(controls, 1);
    // The range moves and is not copied: 1-5 turns up as a range of sheets, and the page range is
    // left empty.
    EXPECT_EQ(current(L"*QnOutPrintUnits"), L"Sheets");
    EXPECT_EQ(current(L"*QnOutPrintRange"), L"1-5");
    EXPECT_EQ(current(L"*QnPageRange"), L"");
}

TEST_F(LayoutPanelTest, EveryShadedIconOfTheNormalBoxShowsItsPicture)
{
    JPLayoutControls& controls = Open();
    for (const wchar_t* key : {L"*QnDuplex", L"*QnOutputBin"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(key)));
        JPUIBase* item = controls.GetUIBaseFromKeyword(CStdStr<wchar_t>(key));
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->GetIconId(), -1);
        auto* icon = dynamic_cast<wxStaticBitmap*>(item->GetUIHandle(item->GetIconId()));
        ASSERT_NE(icon, nullptr);
        // The shade shows around the picture, not in place of it.
        const wxImage shown = icon->GetBitmap().ConvertToImage();
        ASSERT_TRUE(shown.IsOk());
        int drawn = 0;
        // Counts the pixels that are not transparent. More than a tenth must be drawn: for a
        // picture of 32 by 32 that is 1024 / 10 = 102 after the division, so at least 103.
        for (int y = 0; y < shown.GetHeight(); ++y) {
            for (int x = 0; x < shown.GetWidth(); ++x)
                drawn += !shown.IsTransparent(x, y);
        }
        EXPECT_GT(drawn, shown.GetWidth() * shown.GetHeight() / 10);
    }
}

TEST_F(LayoutPanelTest, AnOlderBookletMakerGetsAPlainLayoutPanel)
{
    // Open is no use here: it loads the layout fixture and expects the layout controls to exist,
    // while this window must come up without them.
    Begin(ThreeJobs());
    JPFrame& frame = Build(1);
    EXPECT_EQ(frame.GetLayoutUI(), nullptr);
}

TEST(LayoutIconBackground, EachChannelIsTenDarkerAndNeverWrapsAround)
{
    EXPECT_EQ(JPLayoutControls::LowerIconBackground(wxColour(240, 239, 238)),
              wxColour(230, 229, 228));
    // The channels end at 0 each for itself: 5 would fall to -5, which an unsigned byte would hold
    // as a bright 251, 10 lands exactly on 0, and 60 still becomes 50.
    EXPECT_EQ(JPLayoutControls::LowerIconBackground(wxColour(5, 10, 60)), wxColour(0, 0, 50));
}

} // namespace
