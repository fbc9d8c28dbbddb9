// The expert colour dialog: its items and their places for each kind of session, the update
// rules between its items, constraints settled inside the dialog, device links hiding colour
// stages, server defaults and refreshed server options, locks, OK and Cancel.
#include "TintwellSession.h"

#include "ModalTesting.h"
#include "Screenshot.h"

#include "JPTinwellDlgContainer.h"
#include "JPUIComboBox.h"
#include "JPUIRadioButton.h"
#include "QnUnknownSetting.h"

#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

using ExpertDialog = TintwellTest;

// The sizer item that holds the window.
const wxSizerItem* PlaceOf(wxWindow& window)
{
    // A window outside any sizer has no containing sizer, so the answer is null then. GetItem does
    // not search nested sizers, and need not, because the containing sizer is the window's direct
    // holder.
    wxSizer* sizer = window.GetContainingSizer();
    return sizer != nullptr ? sizer->GetItem(&window) : nullptr;
}

// The labels of the radio item's buttons, in id order.
std::vector<wxString> RadioLabels(JPUIBase& item)
{
    // The buttons are expected under consecutive ids from GetUIId on. An id whose window is
    // missing or is not a radio button is skipped, so the result can be shorter than GetUIIdCount.
    std::vector<wxString> labels;
    for (int i = 0; i < item.GetUIIdCount(); ++i) {
        if (auto* radio = dynamic_cast<wxRadioButton*>(item.FindWindow(item.GetUIId() + i)))
            labels.push_back(radio->GetLabel());
    }
    return labels;
}

// Looks for an update rule of the given type whose first id is the target. Only the first id is
// compared, so a target further back in a rule's id list does not count, and a rule without ids is
// passed over before its first id is read.
bool HasRule(UIBase& item, int type, int target)
{
    for (const UIUpdateInfo& rule : item.GetUpdateInfoSet()) {
        if (rule.m_nType == type && !rule.m_arrIds.empty() && rule.m_arrIds[0] == target)
            return true;
    }
    return false;
}

// An item that shows a given setting, whatever the item classes would make of it.
class ShownSetting : public UIBase
{
public:
    ShownSetting(wxWindow* parent, const wxString& key) : UIBase(parent, key) {}
    // Answers true even for an empty setting, so that an empty string reaches the caller as a
    // shown value and not as a failure.
    bool GetUISetting(wxString& text) const override
    {
        text = m_setting;
        return true;
    }
    // Public because StubItem writes it after construction; until then it is empty.
    wxString m_setting;
};

// The dialog with the item of a key replaced by one that shows a given setting, or by none.
class StubbedDialog : public TintwellExpertDlg
{
public:
    using TintwellExpertDlg::TintwellExpertDlg;
    // Null: the key has no item.
    void StubItem(const wchar_t* key, const std::optional<std::wstring>& setting)
    {
        // A null entry differs from a missing one: GetUIBaseFromKeyword finds the null and returns
        // it, while a key that was not stubbed goes on to the real dialog's lookup.
        if (!setting) {
            m_stubs[key] = nullptr;
            return;
        }
        // The dialog is the parent and deletes the stub with its other child windows; the map only
        // points at it. Stubbing a key again replaces the pointer and leaves the earlier stub
        // alive until the dialog goes.
        auto* stub = new ShownSetting(this, key);
        stub->Hide();
        stub->m_setting = *setting;
        m_stubs[key] = stub;
    }
    // Stubs reach the dialog's own state tests through this override, which those tests use to
    // find their items. While the base constructor runs, a call resolves to the base version, so
    // m_stubs is not touched before it exists.
    UIBase* GetUIBaseFromKeyword(const CStdStr<wchar_t>& key, int n) override
    {
        const auto stub = m_stubs.find(key);
        return stub != m_stubs.end() ? stub->second
                                     : TintwellExpertDlg::GetUIBaseFromKeyword(key, n);
    }

private:
    std::map<std::wstring, UIBase*> m_stubs; // child windows
};

// The top of the columns in the dialog's client area: the columns' grid has a top border of 20.
constexpr int ColumnsTop = 20;

} // namespace

// Opens the three kinds of session in turn. The dialog lives in an inner block, so that its
// destructor has run before the last check reads the model.
TEST_F(ExpertDialog, ItemsAndButtonsFollowTheServerAndTheWindowType)
{
    struct Case
    {
        const char* name;
        TintwellSetup setup;
        bool update;      // "&Update" present
        int separation;   // the separation item's control type
        bool defaultHidden; // the printer's default hidden while the dialog is open
    };
    // The separation's control type and the hidden default go with the server alone, whereas the
    // Update button needs both the server and window type 3: the job window has a server and still
    // gets no button.
    const Case cases[] = {
        {"no server", SetupOf(1, false), false, 3, false},
        {"server, driver window", SetupOf(3), true, 7, true},
        {"server, job window", SetupOf(1), false, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long id = Open(c.setup);
        {
            // The construction itself must hide the printer's default, since the checks in this
            // block run without the dialog being shown.
            TintwellExpertDlg dialog(id, &Frame(), Expert());
            EXPECT_EQ(dialog.GetTitle(), "Expert Color Settings");
            EXPECT_NE(dialog.FindWindow(TintwellExpertDlg::DefaultsId), nullptr);
            EXPECT_EQ(dialog.FindWindow(TintwellExpertDlg::UpdateId) != nullptr, c.update);
            // The button sits in a window of its own, so the grid is the sizer that holds the
            // button's parent. It has one column for each button: Defaults, OK and Cancel make 3,
            // and Update makes 4.
            auto* buttons = dynamic_cast<wxFlexGridSizer*>(
                dialog.FindWindow(TintwellExpertDlg::DefaultsId)->GetParent()->GetContainingSizer());
            ASSERT_NE(buttons, nullptr);
            EXPECT_EQ(buttons->GetCols(), c.update ? 4 : 3);
            EXPECT_EQ(dialog.IsDeviceLinkSupported(), c.setup.server);

            JPUIBase* separation = ItemOf(dialog, L"*QnRGBSep");
            ASSERT_NE(separation, nullptr);
            EXPECT_EQ(separation->GetUIType(), c.separation);
            // Only control type 3 is checked for the left indent of 20 pixels; the flag is tested
            // too, because a border width has no effect on a side that is not flagged.
            if (c.separation == 3) {
                EXPECT_EQ(PlaceOf(*separation)->GetFlag() & wxLEFT, wxLEFT);
                EXPECT_EQ(PlaceOf(*separation)->GetBorder(), 20);
            }
            // Starts as true, so in the two server cases, where false is expected, a query that
            // wrote nothing would fail the check.
            bool enabled = true;
            Model().GetControlOptionEnabled(L"*QnColorRendDict", L"QnColorRendDictDEF", enabled);
            EXPECT_EQ(enabled, !c.defaultHidden);
            // Every option of the table has an item; OK and Cancel come last.
            EXPECT_EQ(dialog.GetUISize(), 13 + 2);
            // Cancel is the last item and has no option behind it, hence the empty key.
            EXPECT_EQ(dialog.GetUI(dialog.GetUISize() - 1)->GetKey(), "");
            // The fixed size, unless the items need more.
            const wxSize needed = dialog.GetSizer()->GetMinSize();
            EXPECT_GE(dialog.GetClientSize().x, needed.x);
            EXPECT_GE(dialog.GetClientSize().y, needed.y);
            // The lower bounds are for the whole window with its frame, while the two checks above
            // compare the area inside the frame with what the sizer needs.
            EXPECT_GE(dialog.GetSize().x, 760);
            EXPECT_GE(dialog.GetSize().y, 520);
        }
        // Starts as false, the opposite of what is expected, so a query that leaves the variable
        // alone cannot pass for a restored default.
        bool enabled = false;
        Model().GetControlOptionEnabled(L"*QnColorRendDict", L"QnColorRendDictDEF", enabled);
        EXPECT_TRUE(enabled) << "given back when the dialog goes";
    }
}

// The labels are read in id order, so this pins the order in which the dialog numbers the buttons,
// not just the set of choices.
TEST_F(ExpertDialog, TheSeparationRadiosListTheSecondOptionFirstWhenTheFirstIsSEPOUT)
{
    const long id = Open();
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    JPUIBase* separation = ItemOf(dialog, L"*QnRGBSep");
    ASSERT_NE(separation, nullptr);
    EXPECT_EQ(RadioLabels(*separation),
              (std::vector<wxString>{"Simulation", "Output", "Off"}));
    // The leading blanks belong to the name itself. The screenshot test at the end of the tests
    // measures them and takes them off to find where the letters begin.
    EXPECT_TRUE(separation->GetUIName(wxString()).StartsWith("        Separate RGB"));
}

// Compares the full dialog of four rows with one of two rows. In the first the output profile is
// placed by the third row, in the second by the CMYK row, which is then the last.
TEST_F(ExpertDialog, TheOutputProfileStandsAboveTheCMYKRowWhenOnlyTwoRowsAreLeft)
{
    struct Case
    {
        bool twoRows;
        std::size_t labels;
        int border;
    };
    for (const Case& c : {Case{false, 4, 30}, Case{true, 2, 60}}) {
        SCOPED_TRACE(c.twoRows);
        const long id = Open();
        if (c.twoRows) {
            // The options are hidden before the dialog is built, because its constructor creates
            // the items and lays out the rows.
            Model().SetControlHidden(L"*QnSpotColors", true);
            Model().SetControlHidden(L"*QnPureBlack", true);
        }
        TintwellExpertDlg dialog(id, &Frame(), Expert());
        ASSERT_EQ(dialog.GetRowLabels().size(), c.labels);
        const int h = dialog.GetRowBitmapHeight();
        // Rows are 40 pixels further apart than they are high, and the first starts 20 below the
        // grid's top, so row n (from 0) starts at 20 + n * (h + 40). That gives h + 60 for the
        // second row and 2 * h + 100 for the third. With h = 44 these are 104 and 188.
        const int rowTop = c.twoRows ? h + 60 : 2 * h + 100;
        JPUIBase* output = ItemOf(dialog, OutProfile);
        ASSERT_NE(output, nullptr);
        const wxRect place = output->GetRect();
        // The item's position counts from the dialog's client area and rowTop from the columns'
        // grid, so ColumnsTop is taken off before the two are compared.
        EXPECT_EQ(place.y - ColumnsTop + output->GetUIHeight() / 2, rowTop - 20)
            << "its middle 20 pixels above the row's top";
        // The columns are children of the sizer in the main sizer's first place. The column wanted
        // is the one whose own sizer directly holds the output profile, as GetItem does not look
        // into deeper sizers.
        wxSizerItem* column = nullptr;
        for (wxSizerItem* item : dialog.GetSizer()->GetItem(static_cast<std::size_t>(0))
                                     ->GetSizer()
                                     ->GetChildren()) {
            if (item->IsSizer() && item->GetSizer()->GetItem(output) != nullptr)
                column = item;
        }
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->GetBorder(), c.border);
    }
}

// With the speed item gone, neither its place holder nor the rules that would switch the paper
// simulation may remain, and the paper simulation moves up to follow the separation.
TEST_F(ExpertDialog, AHiddenSimulationSpeedLeavesNoPlaceHolderAndNoPaperSimulationRules)
{
    const long id = Open();
    Model().SetControlHidden(SimSpeed, true);
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    EXPECT_EQ(ItemOf(dialog, SimSpeed), nullptr);
    EXPECT_EQ(dialog.GetSimulationPlaceHolder(), nullptr);
    JPUIBase* paper = ItemOf(dialog, PaperSim);
    ASSERT_NE(paper, nullptr);
    // Both items would otherwise be sources of rules aimed at the paper simulation, so each is
    // checked for a rule whose first id is that item's.
    for (const wchar_t* key : {Simulation, L"*QnKOnlyGrayCMYK"})
        EXPECT_FALSE(HasRule(*ItemOf(dialog, key), TintwellExpertDlg::SelectableOptionsRule,
                             paper->GetUIId()))
            << wxString(key);
    // Without the speed item the paper simulation follows the separation: half a row below the
    // CMYK row's top while the column is still above that row, else 10 pixels below.
    const int h = dialog.GetRowBitmapHeight();
    const int cmykTop = h + 60;
    // GetBottom is the last pixel inside the rectangle; adding 1 gives the first free one below
    // it. The grid's offset comes off, so that y3 and cmykTop count from the same origin.
    const int y3 = ItemOf(dialog, L"*QnRGBSep")->GetRect().GetBottom() + 1 - ColumnsTop;
    // With h = 40 the CMYK row starts at 100. A separation ending at y3 = 90 puts the paper
    // simulation at 100 + 20 + 10 = 130, and one ending at y3 = 110 puts it at 120.
    EXPECT_EQ(paper->GetRect().y - ColumnsTop, y3 < cmykTop ? cmykTop + h / 2 + 10 : y3 + 10);
}

TEST_F(ExpertDialog, TheRulesOfTheSimulationReachTheSpeedAndThePaperSimulation)
{
    const long id = Open();
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    UIBase* simulation = ItemOf(dialog, Simulation);
    UIBase* speed = ItemOf(dialog, SimSpeed);
    UIBase* paper = ItemOf(dialog, PaperSim);
    // Ends the test before a missing item is dereferenced for its id in the checks that follow.
    ASSERT_TRUE(simulation && speed && paper);
    // The paper simulation depends on two items, the simulation and the speed, and the speed
    // itself depends on the simulation, so a new simulation has to reach the paper simulation by
    // its own rule as well.
    EXPECT_TRUE(HasRule(*simulation, TintwellExpertDlg::SelectableOptionsRule, speed->GetUIId()));
    EXPECT_TRUE(HasRule(*simulation, TintwellExpertDlg::SelectableOptionsRule, paper->GetUIId()));
    EXPECT_TRUE(HasRule(*speed, TintwellExpertDlg::SelectableOptionsRule, paper->GetUIId()));
    EXPECT_TRUE(HasRule(*ItemOf(dialog, L"*QnPureBlack"), TintwellExpertDlg::SelectableOptionsRule,
                        ItemOf(dialog, L"*QnBlkOverprint")->GetUIId()));
    ASSERT_NE(dialog.GetSimulationPlaceHolder(), nullptr);
    // The place holder exists from the start but stays hidden while the speed item is there to
    // fill the place.
    EXPECT_FALSE(dialog.GetSimulationPlaceHolder()->IsShown());
}

TEST_F(ExpertDialog, AnItemKeepsOnlyTheOptionsNoOtherItemForbids)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<KeyValue, KeyValue>> forbidding; // (constraining, constrained)
        bool enabled;
        const wchar_t* speed; // the model's speed afterwards
    };
    const KeyValue swop(Simulation, L"SWOP");
    // The session starts with SWOP, which already excludes GCR, so NORM and BETR are the two left.
    // Forbidding BETR forces NORM; forbidding both disables the item and keeps BETR. In the last
    // case *MediaType has no item here, and its constraint on NORM neither disables the speed nor
    // lets NORM be forced: the item stays enabled with BETR.
    const Case cases[] = {
        {"two left", {}, true, L"BETR"},
        {"one left: forced", {{swop, {SimSpeed, L"BETR"}}}, true, L"NORM"},
        {"none left", {{swop, {SimSpeed, L"BETR"}}, {swop, {SimSpeed, L"NORM"}}}, false, L"BETR"},
        {"a key outside the dialog still leaves a choice",
         {{swop, {SimSpeed, L"BETR"}}, {{L"*MediaType", L"Plain"}, {SimSpeed, L"NORM"}}},
         true,
         L"BETR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long id = Open();
        // BETR is set before the constraints are added, so the second case has a forbidden value
        // to move away from and the others show that it was kept.
        Set(SimSpeed, L"BETR");
        for (const auto& [constraining, constrained] : c.forbidding)
            ASSERT_GE(Model().AddConstraint(constraining, constrained, false, false), 0);
        TintwellExpertDlg dialog(id, &Frame(), Expert());
        JPUIBase* speed = ItemOf(dialog, SimSpeed);
        // Called directly on the one item, so the outcome does not depend on a choice made
        // elsewhere in the dialog.
        dialog.HandleConstrainedUIs(speed);
        EXPECT_EQ(speed->IsEnabled(), c.enabled);
        EXPECT_EQ(Current(SimSpeed), c.speed);
        // The item must follow the model: NORM is shown as "Quick" and BETR as "Full". Wrapping
        // one side in std::wstring makes this a comparison of text, not of pointers.
        EXPECT_EQ(Shown(dialog, SimSpeed), c.speed == std::wstring(L"NORM") ? "Quick" : "Full");
    }
}

TEST_F(ExpertDialog, AConflictBetweenTwoItemsIsSettledWithoutTheConflictDialogAndCancelUndoesIt)
{
    // Euroscale allows GCR and SWOP does not, so choosing SWOP creates the conflict. Both values
    // are set before the dialog is built, which makes them the state that Cancel has to bring
    // back.
    const long id = Open();
    Set(Simulation, L"Euroscale");
    Set(SimSpeed, L"GCR");
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    const int result = RunModal(dialog, [&] {
        Choose(dialog, Simulation, "SWOP");
        EXPECT_TRUE(m_dialogs.m_opened.empty()) << "no conflict dialog";
        EXPECT_EQ(Current(Simulation), L"SWOP") << "the user's value stands";
        // Only the departure from GCR is pinned, not which permitted value replaces it, so the
        // model is free in its proposal.
        EXPECT_NE(Current(SimSpeed), L"GCR") << "the other item took the proposal";
        EXPECT_EQ(Shown(dialog, Simulation), "SWOP");
        CStdStr<wchar_t> speed;
        ItemOf(dialog, SimSpeed)->GetControlSetting(speed);
        EXPECT_EQ(speed, Current(SimSpeed)) << "and shows it";
        // Cancel has to undo both changes, the user's own choice and the value the dialog settled
        // for the speed.
        ClickButton(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(Current(Simulation), L"Euroscale");
    EXPECT_EQ(Current(SimSpeed), L"GCR");
}

TEST_F(ExpertDialog, AConflictWithoutASolutionWritesTheUsersValueAgainWithoutADialog)
{
    // The speed keeps the session's initial NORM, which Euroscale allows. The two added
    // constraints then close the only speeds SWOP would still permit.
    const long id = Open();
    Set(Simulation, L"Euroscale");
    // SWOP leaves no simulation speed at all: the model has nothing to propose.
    for (const wchar_t* speed : {L"NORM", L"BETR"})
        ASSERT_GE(Model().AddConstraint({Simulation, L"SWOP"}, {SimSpeed, speed}, true, false), 0);
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    Choose(dialog, Simulation, "SWOP");
    EXPECT_TRUE(m_dialogs.m_opened.empty()) << "no conflict dialog";
    EXPECT_EQ(Shown(dialog, Simulation), "SWOP");
    // NORM is itself forbidden under SWOP here, so the model is left holding the conflicting pair
    // instead of the user's choice being refused.
    EXPECT_EQ(Current(SimSpeed), L"NORM") << "nothing else changed";
}

TEST_F(ExpertDialog, AConflictWithAnOptionOutsideTheDialogOpensTheConflictDialog)
{
    const long id = Open();
    // Transparency conflicts with Euroscale, and *MediaType has no item in this dialog, so the
    // conflict cannot be settled inside it without asking.
    Set(L"*MediaType", L"Transparency");
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    // The answer is scripted before the choice, because the conflict dialog opens and has to be
    // answered while Choose is still running.
    m_dialogs.Then(ScriptedConstraintDialogs::Cancel);
    Choose(dialog, Simulation, "Euroscale");
    EXPECT_EQ(m_dialogs.m_opened.size(), 1u);
    // Cancelling the conflict dialog takes the choice back: the simulation returns to SWOP and the
    // outside option is untouched.
    EXPECT_EQ(Current(Simulation), L"SWOP");
    EXPECT_EQ(Current(L"*MediaType"), L"Transparency");
}

TEST_F(ExpertDialog, TheSimulationMethodShowsOnlyForARealSimulationWithoutADeviceLink)
{
    struct Case
    {
        const wchar_t* simulation;
        const char* name;
        bool link;
        bool shown;
    };
    // MATCHCOPY and NONE hide the method even without a link. Euroscale appears twice, so that the
    // device link alone makes the difference between shown and hidden.
    const Case cases[] = {
        {L"MATCHCOPY", "Match Copy", false, false}, {L"NONE", "None", false, false},
        {L"Euroscale", "Euroscale", false, true},   {L"Euroscale", "Euroscale", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.simulation)) + (c.link ? " link" : ""));
        TintwellSetup setup;
        if (c.link)
            setup.links = DeviceLinks{{{L"Euroscale", L"Gloss"}, L"Euro to Gloss"}};
        const long id = Open(setup);
        TintwellExpertDlg dialog(id, &Frame(), Expert());
        // Stands in for the first paint, before which the dialog does not yet settle what is
        // shown; the next test pins that.
        dialog.PrepareArrowMap();
        Choose(dialog, Simulation, c.name);
        EXPECT_EQ(Current(Simulation), c.simulation);
        EXPECT_EQ(IsShownItem(dialog, SimSpeed), c.shown);
        EXPECT_EQ(IsShownItem(dialog, PaperSim), c.shown);
        // The place holder is the speed item's counterpart: exactly one of the two is shown, which
        // keeps the place in the column occupied.
        EXPECT_EQ(dialog.GetSimulationPlaceHolder()->IsShown(), !c.shown);
        // This item depends on the link alone, so it stays for MATCHCOPY and NONE, where the speed
        // and the paper simulation are hidden.
        EXPECT_EQ(IsShownItem(dialog, L"*QnKOnlyGrayCMYK"), !c.link);
        EXPECT_EQ(dialog.GetCMYKDeviceLinkProfile(), c.link ? L"Euro to Gloss" : L"");
    }
}

TEST_F(ExpertDialog, TheSimulationMethodIsSettledAtTheFirstPaintAlsoWithoutAServer)
{
    // A session without a server never asks for links, yet NONE must still hide the method. This
    // keeps the settling from being tied to the link lookup.
    const long id = Open(SetupOf(1, false));
    Set(Simulation, L"NONE");
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    EXPECT_TRUE(IsShownItem(dialog, SimSpeed)) << "not before the first paint";
    EXPECT_FALSE(dialog.IsArrowMapCreated());
    dialog.PrepareArrowMap();
    EXPECT_TRUE(dialog.IsArrowMapCreated());
    EXPECT_FALSE(IsShownItem(dialog, SimSpeed));
    EXPECT_FALSE(Host().WasCalled("GetDeviceLinkProfile 0 *QnSimulation=NONE *QnOutProfile=Gloss"))
        << "no device links without a server";
}

TEST_F(ExpertDialog, AnRGBDeviceLinkHidesTheRGBStagesAndANewOutputProfileLooksBothLinksUp)
{
    TintwellSetup setup;
    // A link is keyed by the pair of source and output profile. Only Adobe RGB with Gloss has one,
    // so changing either half of the pair loses it.
    setup.links = DeviceLinks{{{L"AdobeRGB", L"Gloss"}, L"Adobe to Gloss"}};
    const long id = Open(setup);
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    dialog.PrepareArrowMap();
    // Both lookups have been made by now for the session's initial settings, before the user has
    // chosen anything.
    EXPECT_TRUE(Host().WasCalled("GetDeviceLinkProfile 0 *QnRGBOverride=sRGB *QnOutProfile=Gloss"));
    EXPECT_TRUE(Host().WasCalled("GetDeviceLinkProfile 0 *QnSimulation=SWOP *QnOutProfile=Gloss"));
    const wchar_t* const rgbStages[] = {L"*QnColorRendDict", L"*QnRGBSep", L"*QnKOnlyGrayRGB"};
    for (const wchar_t* key : rgbStages)
        EXPECT_TRUE(IsShownItem(dialog, key)) << wxString(key);

    Choose(dialog, RGBSource, "Adobe RGB");
    EXPECT_EQ(dialog.GetRGBDeviceLinkProfile(), L"Adobe to Gloss");
    for (const wchar_t* key : rgbStages)
        EXPECT_FALSE(IsShownItem(dialog, key)) << wxString(key);

    // The source stays Adobe RGB, but the pair with Press has no link. The profile name must
    // therefore become empty and the hidden stages come back.
    Choose(dialog, OutProfile, "Press Proof");
    EXPECT_TRUE(Host().WasCalled("GetDeviceLinkProfile 0 *QnRGBOverride=AdobeRGB *QnOutProfile=Press"));
    EXPECT_TRUE(Host().WasCalled("GetDeviceLinkProfile 0 *QnSimulation=SWOP *QnOutProfile=Press"));
    EXPECT_EQ(dialog.GetRGBDeviceLinkProfile(), L"");
    for (const wchar_t* key : rgbStages)
        EXPECT_TRUE(IsShownItem(dialog, key)) << wxString(key);
}

TEST_F(ExpertDialog, TheStateTestsReadTheSettingsTheItemsShow)
{
    const long id = Open();
    // The stubs can show settings the model might not accept, such as the unknown setting or
    // another spelling of off, so the tests are checked on the item's answer alone.
    StubbedDialog dialog(id, &Frame(), Expert());
    using Test = bool (TintwellExpertDlg::*)();
    struct Case
    {
        const wchar_t* key;
        Test test;
        std::vector<std::pair<std::wstring, bool>> shown; // (setting shown, answer)
    };
    const std::wstring unknown = GetUnknownSetting();
    // An empty setting counts as on for pure black but as off for the overprint. OFF, False, None
    // and the unknown setting are off for both, while the RGB source treats both spellings of none
    // alike.
    const Case cases[] = {
        {L"*QnPureBlack",
         &TintwellExpertDlg::IsPureBlackTextGraphicsOn,
         {{L"", true}, {L"TEXT", true}, {L"OFF", false}, {L"False", false}, {L"None", false},
          {unknown, false}}},
        {L"*QnBlkOverprint",
         &TintwellExpertDlg::IsBlackOverprintOn,
         {{L"", false}, {L"TEXT", true}, {L"OFF", false}, {L"False", false}, {L"None", false},
          {unknown, false}}},
        {L"*QnSpotColors",
         &TintwellExpertDlg::IsSpotColorMatchingChecked,
         {{L"ON", true}, {L"True", true}, {L"OFF", false}, {L"False", false}}},
        {RGBSource,
         &TintwellExpertDlg::IsRGBResourceNone,
         {{L"None", true}, {L"NONE", true}, {L"sRGB", false}, {L"", false}}},
    };
    for (const Case& c : cases) {
        for (const auto& [setting, answer] : c.shown) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)) + " shows " +
                         testing::PrintToString(setting));
            dialog.StubItem(c.key, setting);
            EXPECT_EQ((dialog.*c.test)(), answer);
        }
        // Last for each key, as it takes the item away. Without an item the four tests answer
        // false, also the pure black one that answers true for an empty setting.
        dialog.StubItem(c.key, std::nullopt);
        EXPECT_FALSE((dialog.*c.test)()) << "without the item";
    }
    for (const auto& [separation, value] :
         {std::pair{L"SEPSIM", 0}, std::pair{L"SEPOUT", 1}, std::pair{L"SEPOFF", 1}}) {
        // This part writes the model and reads through the real item, so it has to come before
        // that item is replaced by none below.
        Set(L"*QnRGBSep", separation);
        EXPECT_EQ(dialog.GetRGBSeparationValue(), value) << wxString(separation);
    }
    dialog.StubItem(L"*QnRGBSep", std::nullopt);
    // The fallback equals the value for SEPOUT and SEPOFF, so a missing item counts as not being
    // on SEPSIM.
    EXPECT_EQ(dialog.GetRGBSeparationValue(), 1) << "without the item";
}

TEST_F(ExpertDialog, OKKeepsTheNewSettingsAndCancelRestoresThemAndTheLocksOfTheLockWindow)
{
    struct Case
    {
        JPUIScope scope;
        int answer;
        const wchar_t* simulation; // afterwards
        bool locked;
    };
    // The lock is changed inside the dialog in each case. Only Cancel in scope 5 brings it back;
    // in scope 1 Cancel restores the simulation but leaves the lock off.
    const Case cases[] = {
        {1, wxID_OK, L"Euroscale", false},
        {1, wxID_CANCEL, L"SWOP", false}, // no locks saved outside the lock-editing window
        {5, wxID_CANCEL, L"SWOP", true},
        {5, wxID_OK, L"Euroscale", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scope) + " " + std::to_string(c.answer));
        const long id = Open(SetupOf(c.scope));
        // Set before the dialog is built, so the lock is part of the state the dialog can save
        // when it opens.
        Model().SetControlLocked(Simulation, true);
        TintwellExpertDlg dialog(id, &Frame(), Expert());
        const int result = RunModal(dialog, [&] {
            Choose(dialog, Simulation, "Euroscale");
            Model().SetControlLocked(Simulation, false);
            ClickButton(dialog, c.answer);
        });
        EXPECT_EQ(result, c.answer);
        EXPECT_EQ(Current(Simulation), c.simulation);
        bool locked = false;
        Model().GetControlLocked(Simulation, locked);
        EXPECT_EQ(locked, c.locked);
    }
}

TEST_F(ExpertDialog, DefaultsWriteTheServersDefaultsAndAnEmptyValueWhereItGaveNone)
{
    const long id = Open();
    // Just two options get a default. The other options have none, which is what the empty values
    // below depend on.
    std::vector<KeyValue> defaults{{Simulation, L"Euroscale"}, {SimSpeed, L"BETR"}};
    ASSERT_GE(Model().SetTintwellServerDefaults(defaults), 0);
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    dialog.PrepareArrowMap();
    // The button sits in a window of its own, so the click goes through that parent and not
    // through the dialog.
    ClickButton(*dialog.FindWindow(TintwellExpertDlg::DefaultsId)->GetParent(),
                TintwellExpertDlg::DefaultsId);
    EXPECT_EQ(Current(Simulation), L"Euroscale");
    EXPECT_EQ(Current(SimSpeed), L"BETR");
    EXPECT_EQ(Shown(dialog, Simulation), "Euroscale");
    // The session starts with sRGB here, so an empty value shows that the old setting was
    // overwritten, not kept.
    EXPECT_EQ(Current(RGBSource), L"") << "no server default: an empty value";
    EXPECT_EQ(Current(PaperSim), L"");
    EXPECT_TRUE(m_dialogs.m_opened.empty());
}

TEST_F(ExpertDialog, UpdateReplacesTheDynamicOptionsAndAFailingHostChangesNothing)
{
    for (const bool served : {true, false}) {
        SCOPED_TRACE(served);
        // Window type 3 with a server is needed because the other sessions have no Update button.
        // With a document the host can serve; without one its update fails. The document's
        // defaults name the key without the star and its options name it with one, and both have
        // to reach the same item. Gloss, the current value, is missing from the new list.
        TintwellSetup setup = SetupOf(3);
        if (served)
            setup.tintwellDocument =
                L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<SDMData>\n"
                L"<Configuration locale=\"en\" server=\"srv\" username=\"operator\"/>\n"
                L"<Device deviceName=\"Device 0\" deviceID=\"1\"><PPDDefaults>"
                L"<DefaultKeyValue key=\"QnOutProfile\" value=\"Matte\"/></PPDDefaults>"
                L"<TintwellDynamic><PPDKeyword key=\"*QnOutProfile\">"
                L"<PPDKeyValue key=\"Matte\" value=\"Matte Coated\"/>"
                L"<PPDKeyValue key=\"Press\" value=\"Press Proof\"/></PPDKeyword>"
                L"</TintwellDynamic></Device>\n</SDMData>\n";
        const long id = Open(setup);
        TintwellExpertDlg dialog(id, &Frame(), Expert());
        auto* output = dynamic_cast<JPUIComboBox*>(ItemOf(dialog, OutProfile));
        ASSERT_NE(output, nullptr);
        ClickButton(*dialog.FindWindow(TintwellExpertDlg::UpdateId)->GetParent(),
                    TintwellExpertDlg::UpdateId);
        EXPECT_TRUE(Host().WasCalled("UpdateTintwellOptions 0"));
        // The same combo box is read after the update, so the new list must replace the entries of
        // the existing item: Matte comes in and Gloss goes out together, or neither happens.
        EXPECT_EQ(output->FindString("Matte Coated") != wxNOT_FOUND, served);
        EXPECT_EQ(output->FindString("Gloss Coated") != wxNOT_FOUND, !served);
        EXPECT_EQ(Current(OutProfile), served ? L"Matte" : L"Gloss");
        // After fresh options every item takes the server's default, empty where it gave none;
        // a host that cannot serve changes nothing.
        EXPECT_EQ(Current(Simulation), served ? L"" : L"SWOP");
    }
}

TEST_F(ExpertDialog, RowsAreAsTallAsTwoDropDownsNeedWithThePicturesInTheirMiddle)
{
    const long id = Open(SetupOf(3));
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    JPUIBase* rgb = ItemOf(dialog, L"*QnRGBOverride");
    ASSERT_NE(rgb, nullptr);
    // The row pictures: the leftmost pictures of the dialog, top to bottom.
    std::vector<wxRect> pictures;
    // The dialog has other pictures besides those of the rows, so all are collected first and then
    // reduced to the ones that share the smallest x.
    for (wxWindow* child : dialog.GetChildren()) {
        if (dynamic_cast<wxStaticBitmap*>(child) != nullptr)
            pictures.push_back(child->GetRect());
    }
    // An empty list would make min_element return the end, which must not be dereferenced.
    ASSERT_FALSE(pictures.empty());
    const int left = std::min_element(pictures.begin(), pictures.end(), [](auto& a, auto& b) {
                         return a.x < b.x;
                     })->x;
    pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                  [&](const wxRect& r) { return r.x != left; }),
                   pictures.end());
    std::sort(pictures.begin(), pictures.end(), [](auto& a, auto& b) { return a.y < b.y; });
    ASSERT_EQ(pictures.size(), 4u) << "RGB, CMYK, Spot and Black";
    // Despite the name this is the height of a row without its borders. A drop-down of 32 pixels
    // gives 2 * 32 - 24 = 40, the minimum, and one of 34 gives 44.
    const int pitch = std::max(40, 2 * rgb->GetUIHeight() - 24);
    EXPECT_GT(pitch, 40) << "GTK's drop-downs are taller than the pictures";
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        const int centre = pictures[i].y + pictures[i].height / 2;
        const int above = pictures[i - 1].y + pictures[i - 1].height / 2;
        // Comparing centres makes the picture's own height drop out. Each row adds a border of 20
        // above and below, so a row height of 44 puts neighbouring centres 84 apart.
        EXPECT_EQ(centre - above, pitch + 2 * 20) << "the row pitch and the rows' borders";
    }
    // The RGB row's two drop-downs end above the CMYK row's top.
    JPUIBase* gray = ItemOf(dialog, L"*QnKOnlyGrayRGB");
    ASSERT_NE(gray, nullptr);
    EXPECT_LE(std::max(rgb->GetRect().GetBottom(), gray->GetRect().GetBottom()),
              pictures[1].y + pictures[1].height / 2 - pitch / 2);
}

TEST_F(ExpertDialog, ScreenshotWithEveryItem)
{
    const long id = Open(SetupOf(3));
    TintwellExpertDlg dialog(id, &Frame(), Expert());
    RunModal(dialog, [&] {
        // The arrow map is built at the first paint; the picture and the filler checks below would
        // otherwise run before there is a pipeline.
        PumpUntil([&] { return dialog.IsArrowMapCreated(); });
        EXPECT_TRUE(SaveScreenshot(dialog, "expert-colour-dialog"));
        // The pipes into the separation buttons pass beside the caption, not through it.
        JPUIBase* separation = ItemOf(dialog, L"*QnRGBSep");
        ASSERT_NE(separation, nullptr);
        const TintwellPipeline::ArrowMap& map = dialog.GetArrowMap();
        // Without fillers the loop below would have nothing to compare and would pass without
        // testing anything.
        ASSERT_FALSE(map.fillers.empty());
        for (wxWindow* child : separation->GetChildren()) {
            auto* caption = dynamic_cast<wxStaticText*>(child);
            if (caption == nullptr)
                continue;
            // Where the letters are: after the leading blanks.
            const wxString label = caption->GetLabel();
            const wxString name = label.Strip(wxString::leading);
            // Taking the length of the bare name from that of the label gives the number of
            // blanks. With 8 blanks and 12 letters, Left(8) is measured, and its width is how far
            // the letters are shifted.
            const int blanks = caption->GetTextExtent(label.Left(label.size() - name.size())).x;
            // The caption's position counts from the separation item and the item's from the
            // dialog. Their sum is in the dialog's coordinates, like the fillers' places.
            const wxRect text(separation->GetPosition() + caption->GetPosition() +
                                  wxPoint(blanks, 0),
                              caption->GetTextExtent(name));
            for (const TintwellPipeline::FillerRequest& filler : map.fillers) {
                if (filler.key == L"*QnRGBSep") {
                    EXPECT_FALSE(text.Intersects(filler.place))
                        << "a pipe crosses the caption at " << filler.position;
                }
            }
        }
        for (int i = 0; i < dialog.GetUISize(); ++i) {
            const wxRect item = dialog.GetUI(i)->GetRect();
            SCOPED_TRACE(dialog.GetUI(i)->GetKey());
            EXPECT_LE(item.GetRight(), dialog.GetClientSize().x) << "cut off at the right";
            EXPECT_LE(item.GetBottom(), dialog.GetClientSize().y) << "cut off at the bottom";
        }
        // Ends the modal loop that RunModal waits in, so it has to stay the last step.
        ClickButton(dialog, wxID_CANCEL);
    });
}
