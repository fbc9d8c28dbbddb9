/*
 * Checks what a panel sets up from a PPD and a print dialog, and what it later does to the model.
 * Each case builds the same chain: a pane with model and host, the data over both, then the panel,
 * whose construction already builds the tree, applies the dialog's page size and loads stored
 * watermarks. Anything the panel should find, such as saved shortcuts or paper information, is
 * therefore put in place before it is made. Results are read back from the tree, the model's
 * controls, the printer's stored record or a recording observer.
 */
#include "panel/UI_Panel.h"

#include "PPDXBooleanControl.h"
#include "PPDXControls.h"
#include "PPDXCustomPageSizeControl.h"
#include "PPDXJobNote.h"
#include "PPDXPopupControl.h"
#include "PaneSetUp.h"
#include "PrintSettings.h"
#include "QuickAccessPPD.h"
#include "RecordingObserver.h"
#include "output/QuarnWatermark.h"
#include "panel/PDEData.h"
#include "printers/QuarnConcordPrinterPList.h"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// A group cut down to its keywords, so that a whole tree can be compared with a literal in one
// expectation.
struct GroupView
{
    std::string keyword;
    Strings controls;
    bool operator==(const GroupView& other) const
    {
        return keyword == other.keyword && controls == other.controls;
    }
};

// Lets a failed comparison print keywords instead of raw bytes. It sits in the same namespace as
// GroupView so that argument-dependent lookup finds it from inside GoogleTest.
std::ostream& operator<<(std::ostream& out, const GroupView& group)
{
    out << group.keyword << "[";
    for (const std::string& control : group.controls)
        out << control << " ";
    return out << "]";
}

// Copies in tree order without sorting, so comparisons also check the order of groups and of the
// controls in them.
std::vector<GroupView> Groups(const PPDTree& tree)
{
    std::vector<GroupView> groups;
    for (const PPDTree::Group& group : tree.Groups()) {
        GroupView view{group.keyword, {}};
        for (const PPDTree::Control& control : group.controls)
            view.controls.push_back(control.keyword);
        groups.push_back(view);
    }
    return groups;
}

// Pairs each shortcut with its position, the number that ties it to a place in the tree.
std::vector<std::pair<std::string, int32_t>> Shortcuts(const PPDTree& tree)
{
    std::vector<std::pair<std::string, int32_t>> shortcuts;
    for (const PPDTree::Shortcut& shortcut : tree.Shortcuts())
        shortcuts.emplace_back(shortcut.keyword, shortcut.position);
    return shortcuts;
}

// The keyword must name a control of the PPD, because the result of Find is used without a null
// check.
std::string CurrentValue(QuarnPPD& ppd, const char* keyword)
{
    return ppd.GetControls()
        ->Find(keyword, nullptr, true)
        ->CopyCurrentControlValueString()
        .ToUtf8();
}

} // namespace

TEST(QuickAccessTree, HoldsTheShowableControlsOfTheFeaturesFixture)
{
    PaneSetUp pane(PaneSetUp::ReadFixture("quarn-features.ppd"));
    PDEData data(*pane.model, "Calder", pane.host);
    UI_Panel panel(data);
    // FPMainPane (a scroll pane) gets no control and goes; installable options stay out;
    // NoCalderDriverUI and ranges stay out.
    EXPECT_EQ(
        Groups(panel.Tree()),
        (std::vector<GroupView>{
            {"FPPaper", {"*PageSize", "*QnPrintSize", "*QnTray", "*QnMedia"}},
            {"FPFinishing", {"*QnDuplex", "*QnCollate"}},
            {"FPQnNotes", {"*QnAccount", "*Notes1", "*Notes2", "*Instruc", "*Instruct", "*Resume"}},
        }));
    // A position is 100 times the group's number counted from 1, plus the control's index counted
    // from 0. *QnCollate is the second control of the second group, hence 201, and *Notes1 the
    // second of the third, hence 301. The list itself keeps the PPD's shortcut order, so positions
    // need not rise.
    EXPECT_EQ(Shortcuts(panel.Tree()),
              (std::vector<std::pair<std::string, int32_t>>{
                  {"*PageSize", 100}, {"*QnCollate", 201}, {"*QnDuplex", 200}, {"*Notes1", 301}}));
    ASSERT_NE(panel.Tree().GetShortcutFromKeyword("*QnCollate"), nullptr);
    EXPECT_EQ(panel.Tree().GetShortcutFromKeyword("*QnCollate")->displayName, "Collate");
    // *QnTray is in the tree but is no shortcut; the lookup searches the shortcuts only and gives
    // null.
    EXPECT_EQ(panel.Tree().GetShortcutFromKeyword("*QnTray"), nullptr);
}

TEST(QuickAccessTree, TakesEveryGroupAndControlButStopsShortcutsAt99)
{
    // Twelve groups of 40 make 480 controls, all of which must appear, while the 120 shortcut
    // lines exceed what the tree accepts.
    PaneSetUp pane(MakeQuickAccessPPD(12, 40, 120));
    PDEData data(*pane.model, "Calder", pane.host);
    UI_Panel panel(data);
    const std::vector<GroupView> groups = Groups(panel.Tree());
    // Stops here on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(groups.size(), 12u) << "the empty group goes";
    EXPECT_EQ(groups.front().keyword, "QG1") << "the first group the PPD shows";
    EXPECT_EQ(groups[1].keyword, "QG2");
    EXPECT_EQ(groups.back().keyword, "QG12");
    for (const GroupView& group : groups)
        EXPECT_EQ(group.controls.size(), 40u) << group.keyword;
    EXPECT_EQ(groups.front().controls.front(), "*QnG1C1");
    const auto shortcuts = Shortcuts(panel.Tree());
    ASSERT_EQ(shortcuts.size(), PPDTree::MaxShortcuts);
    EXPECT_EQ(shortcuts.front(), std::make_pair(std::string("*QnG1C1"), 100));
    // The 99th shortcut: groups 1 and 2 use up 80, which leaves 19 for group 3. Its position is
    // 300 plus index 18.
    EXPECT_EQ(shortcuts.back(), std::make_pair(std::string("*QnG3C19"), 318));
}

TEST(QuickAccessTree, EachPanelKeepsItsOwnTree)
{
    // Both panels are built before either is checked, so a tree shared between them would show the
    // second PPD's shortcuts in the first.
    PaneSetUp first(MakeQuickAccessPPD(2, 3, 2));
    PaneSetUp second(PaneSetUp::ReadFixture("quarn-features.ppd"));
    PDEData firstData(*first.model, "First", first.host);
    UI_Panel firstPanel(firstData);
    PDEData secondData(*second.model, "Second", second.host);
    UI_Panel secondPanel(secondData);

    EXPECT_EQ(Shortcuts(firstPanel.Tree()),
              (std::vector<std::pair<std::string, int32_t>>{{"*QnG1C1", 100}, {"*QnG1C2", 101}}));
    EXPECT_EQ(secondPanel.Tree().Shortcuts().size(), 4u);
    // Saving goes by printer name. The record of "First" must hold the first panel's two keywords
    // even though the second panel was made later.
    EXPECT_TRUE(firstData.SetPPDShortcuts(firstPanel.Tree()));
    std::vector<std::string> saved;
    QuarnConcordPrinterPList().GetDataBlob("First", ShortcutBlockType, saved);
    EXPECT_EQ(saved, (Strings{"*QnG1C1", "*QnG1C2"})) << "the first printer's own shortcuts";
}

TEST(QuickAccessTree, ASavedShortcutListKeepsOnlyControlsThePaneMayShow)
{
    PaneSetUp pane(PaneSetUp::ReadFixture("quarn-features.ppd"));
    {
        // The record has to be saved before the panel is made, because the panel takes its
        // shortcuts from it during construction. The printer's entry is added first and the list
        // is then attached to it.
        QuarnConcordPrinterPList file;
        file.Add("Calder", "", false);
        // Four of the eight entries survive, in saved order. The dropped ones include a keyword
        // the PPD lacks, the installable option *QnTrays and a name of 64 characters, the asterisk
        // plus 63 letters.
        file.AddDataBlob("Calder", ShortcutBlockType,
                         {"*QnMedia", "*QnNoSuchOption", "*QnFinishing", "*QnTrays", "*Copies",
                          "*Notes2", std::string("*") + std::string(63, 'Q'), "*QnDuplex"});
        ASSERT_TRUE(file.Save());
    }
    PDEData data(*pane.model, "Calder", pane.host);
    UI_Panel panel(data);
    // *Copies belongs to none of the tree's groups and yet is kept, with position 0. The others
    // follow the usual rule: *QnMedia is the fourth control of group 1, hence 103.
    EXPECT_EQ(Shortcuts(panel.Tree()),
              (std::vector<std::pair<std::string, int32_t>>{
                  {"*QnMedia", 103}, {"*Copies", 0}, {"*Notes2", 302}, {"*QnDuplex", 200}}));
}

TEST(QuickAccessTree, PageSizeOfTheDialogSelectsOrMakesACustomSize)
{
    struct Case
    {
        const char* name;
        const char* paperName; // null: no paper information at all
        std::vector<double> rectangle;
        bool custom;
        const char* pageSize;
        float width, height;
    };
    // The rectangle runs top, left, bottom, right, so width is the fourth number less the second
    // and height the third less the first. For Poster that is 592 + 20 = 612 and 770 + 10 = 780.
    // Only that row becomes custom: "US Letter" selects Letter, while the lower-case "us legal"
    // and the name outside ASCII leave *PageSize at A4 with no custom size.
    const Case cases[] = {
        {"listed", "A3", {0, 0, 1191, 842}, false, "A3", 0, 0},
        {"US Letter", "US Letter", {0, 0, 792, 612}, false, "Letter", 0, 0},
        {"us legal", "us legal", {0, 0, 1008, 612}, false, "A4", 0, 0},
        {"negative rectangle", "Poster", {-10, -20, 770, 592}, true, "A4", 612, 780},
        {"not ASCII",
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         {0, 0, 10, 10},
         false,
         "A4",
         0,
         0},
        {"no paper information", nullptr, {}, false, "A4", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaneSetUp pane(PaneSetUp::ReadFixture("quarn-features.ppd"));
        // For a null name the setting is left out altogether, which is a different input from an
        // empty name.
        if (c.paperName != nullptr)
            pane.host.Settings()->SetValue("com.apple.print.subTicket.paper_info_ticket",
                                           PaperInfo(c.paperName, c.rectangle));
        PDEData data(*pane.model, "Calder", pane.host);
        UI_Panel panel(data);
        // The panel has already looked at the paper during construction; asking again must give
        // the same answer and leave the flag in agreement with it.
        EXPECT_EQ(panel.GetOSPageSize(), c.custom);
        EXPECT_EQ(data.IsCustomPageSize(), c.custom);
        EXPECT_EQ(CurrentValue(*pane.model, "*PageSize"), c.pageSize);
        PPDXCustomPageSizeControl* custom =
            pane.model->GetControls()->FindCustomPageSize("*CustomPrintSize", true);
        // Rows that are not custom expect 0 here, so a listed size must not leave its measurements
        // in the custom control.
        EXPECT_EQ(custom->GetWidth(), c.width);
        EXPECT_EQ(custom->GetHeight(), c.height);
        if (c.custom) {
            EXPECT_EQ(panel.CustomPageName(), c.paperName);
            // Width comes first, then height, each with six decimals.
            EXPECT_EQ(panel.CustomSizeValue(), "612.000000 780.000000");
        }
    }
}

TEST(QuickAccessTree, NoPageSizeControlMeansNoCustomSize)
{
    // The generated PPD has no *PageSize. The paper name alone would count as custom with the
    // features fixture, so the false results come from the missing control.
    PaneSetUp pane(MakeQuickAccessPPD(1, 1, 0));
    pane.host.Settings()->SetValue("com.apple.print.subTicket.paper_info_ticket",
                                   PaperInfo("Poster", {0, 0, 100, 100}));
    PDEData data(*pane.model, "Calder", pane.host);
    UI_Panel panel(data);
    EXPECT_FALSE(panel.GetOSPageSize());
    EXPECT_FALSE(data.IsCustomPageSize());
}

TEST(QuickAccessTree, ANewPanelChecksTheDialogsPageSizeItself)
{
    struct Case
    {
        const char* paperName;
        bool custom;
        const char* printSize;
        float width;
    };
    // Both rows use the same rectangle, 612 wide, so the name alone decides: A3 is listed and
    // leaves the custom width at 0, Poster is not and takes 612.
    const Case cases[] = {
        {"A3", false, "SameAsPageSize", 0},
        {"Poster", true, "A4", 612},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paperName);
        PaneSetUp pane(PaneSetUp::ReadFixture("quarn-features.ppd"));
        pane.host.Settings()->SetValue("com.apple.print.subTicket.paper_info_ticket",
                                       PaperInfo(c.paperName, {0, 0, 792, 612}));
        PDEData data(*pane.model, "Calder", pane.host);
        // The flag starts as the opposite of the expected value, so it can only come out right if
        // the panel's construction sets it.
        data.SetCustomPageSize(!c.custom);
        // *QnPrintSize also starts away from its expected value for the listed paper: A3 must put
        // it back to SameAsPageSize, while the custom paper leaves A4 in place.
        pane.model->GetControls()
            ->FindPopup("*QnPrintSize", true)
            ->SetCurrentControlWithCFString(CFString(L"A4"));
        UI_Panel panel(data);
        EXPECT_EQ(data.IsCustomPageSize(), c.custom);
        EXPECT_EQ(CurrentValue(*pane.model, "*QnPrintSize"), c.printSize);
        EXPECT_EQ(
            pane.model->GetControls()->FindCustomPageSize("*CustomPrintSize", true)->GetWidth(),
            c.width);
    }
}

TEST(QuickAccessTree, ANewPanelDropsTheWatermarksTheModelHeldForTheStoredOnes)
{
    const std::string stored = "0,0,0,0,0,0,0,0,0,0,0,12,Courier,Stored";
    // The two passes differ only in whether the first watermark reaches the preferences. In both,
    // another one is then held in the data, and the panel must discard it: one watermark remains
    // when something was stored, and none otherwise.
    for (const bool store : {false, true}) {
        SCOPED_TRACE(store ? "stored" : "none stored");
        PaneSetUp pane(PaneSetUp::ReadFixture("quarn-features.ppd"));
        PDEData data(*pane.model, "Calder", pane.host);
        std::vector<std::unique_ptr<QuarnWatermark>> watermarks;
        watermarks.push_back(std::make_unique<QuarnWatermark>(stored));
        data.SetWatermarks(std::move(watermarks));
        if (store) {
            ASSERT_TRUE(data.SaveWatermarksToPreferences());
        }
        std::vector<std::unique_ptr<QuarnWatermark>> held;
        held.push_back(std::make_unique<QuarnWatermark>("0,0,0,0,0,0,0,0,0,0,0,12,Courier,Held"));
        // Replaces the list without saving it, so the model and the preferences now disagree.
        data.SetWatermarks(std::move(held));
        UI_Panel panel(data);
        // Must pass before the first element is read below, as the list may be empty.
        ASSERT_EQ(data.Watermarks().size(), store ? 1u : 0u);
        if (store) {
            EXPECT_EQ(data.Watermarks()[0]->Definition(), stored);
        }
    }
}

TEST(QuickAccessTree, ResetPutsBackDefaultsButNotInstalledOptions)
{
    PaneSetUp pane(PaneSetUp::ReadFixture("quarn-features.ppd"));
    PDEData data(*pane.model, "Calder", pane.host);
    UI_Panel panel(data);
    RecordingObserver observer;
    panel.SetObserver(&observer);
    PPDXControls& controls = *pane.model->GetControls();
    // Each kind of state is moved off its default first: popups, a boolean, a job note, the
    // watermark selection, mixed media and the paper catalogue. Otherwise an unchanged value could
    // pass for a reset one.
    controls.FindPopup("*PageSize", true)->SetCurrentControlWithCFString(CFString(L"A3"));
    controls.FindPopup("*QnTrays", true)->SetCurrentControlWithCFString(CFString(L"Four"));
    controls.FindBoolean("*QnCollate", true)->SetCurrentControlWithCFString(CFString(L"False"));
    controls.FindJobNote("*Notes1", true)->SetNotes("changed");
    std::vector<std::unique_ptr<QuarnWatermark>> watermarks;
    watermarks.push_back(std::make_unique<QuarnWatermark>("0,0,0,0,0,0,0,0,0,0,0,12,Courier,W"));
    data.SetWatermarks(std::move(watermarks));
    // Index 0 is the one watermark just handed over; after the reset, -1 means that none is
    // selected.
    data.SetSelectedWatermarkIndex(0);
    data.SetMixedMedia({{L"RangeNum1", L"1"}});
    data.PaperCatalog()[2] = {L"*QnPCMID", L"17"};

    panel.ResetControlsToDefault();
    EXPECT_EQ(CurrentValue(*pane.model, "*PageSize"), "A4");
    EXPECT_EQ(CurrentValue(*pane.model, "*QnCollate"), "True");
    EXPECT_STREQ(controls.FindJobNote("*Notes1", true)->GetNotes(), "Hello");
    EXPECT_EQ(CurrentValue(*pane.model, "*QnTrays"), "Four") << "installable options keep theirs";
    EXPECT_EQ(data.SelectedWatermarkIndex(), -1);
    EXPECT_TRUE(data.MixedMedia().empty());
    EXPECT_EQ(data.PaperCatalog()[2].szValue, L"-1");
    // One redraw for the whole reset, although many controls changed.
    EXPECT_EQ(observer.draws, 1);
}

TEST(QuickAccessTree, ShowGivesTheViewsTheAddressAndTwoWayState)
{
    PaneSetUp pane(PaneSetUp::ReadFixture("quarn-features.ppd"));
    // The host's device address differs from the one given to the data next, so the check on the
    // shown address tells which of the two the views receive.
    pane.host.SetPrinterDeviceAddress(std::string("ipp://10.0.0.5/ipp/print"));
    PDEData data(*pane.model, "Calder", pane.host);
    data.SetConcordPrinterAddress("192.0.2.9", true);
    UI_Panel panel(data);
    panel.Show(); // no views yet: nothing to do
    RecordingObserver observer;
    panel.SetObserver(&observer);
    panel.Show();
    EXPECT_EQ(observer.shownAddress, "192.0.2.9");
    EXPECT_TRUE(observer.shownBidi);
    panel.DrawUserPane();
    // Exactly one, so the Show before it did not count as a draw.
    EXPECT_EQ(observer.draws, 1);
}

TEST(QuickAccessTree, AccountNameIsTheUsersFullName)
{
    // The note has a default of its own, so the account name has to replace a real text and not
    // merely fill a blank.
    PaneSetUp pane(std::string(TestHeader) + "*% A user-name job note with a default of its own.\n"
                                             "*%QuarnJobNote: *QnUserAuthName/User Name: 64|Alpha\n"
                                             "*%DefaultQnUserAuthName: nobody\n");
    PDEData data(*pane.model, "Calder", pane.host);
    UI_Panel panel(data);
    PPDXJobNote* note = pane.model->GetControls()->FindJobNote("*QnUserAuthName", true);
    ASSERT_NE(note, nullptr);
    // Overwrites whatever construction put there, so that the explicit call below must write the
    // name itself.
    note->SetNotes("someone else");
    panel.GetOSAccountName();
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string gecos = user->pw_gecos != nullptr ? user->pw_gecos : "";
    // The full name is the part of the field before its first comma: "Full Name,Room 1" gives
    // "Full Name". Without a comma, find gives npos and substr keeps the whole text.
    const std::string fullName = gecos.substr(0, gecos.find(','));
    // An account with no full name falls back to the login name, so the check holds on machines
    // that leave the field empty.
    EXPECT_EQ(std::string(note->GetNotes()), fullName.empty() ? user->pw_name : fullName);
}
