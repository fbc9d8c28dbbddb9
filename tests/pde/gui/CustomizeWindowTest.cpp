/*
 * Tests the window in which the user chooses the controls of the quick access pane. A choice
 * exists in three places: the table of the open window, the shortcut tree of the pane and the
 * shortcuts stored in PDEData. The tests select in the outline or the table, call the button
 * handlers and compare the keywords of the three. The table changes at once, whereas tree and
 * store follow only on OK. PrepareToOpen comes before each round of edits.
 */
#include "PaneWindowFixture.h"

#include "../QuickAccessPPD.h"

#include "BundleRegistry.h"
#include "CustomizePaneController.h"
#include "CustomizeQuickAccessDialog.h"
#include "ModalTesting.h"
#include "Screenshot.h"
#include "panel/PDEData.h"
#include "panel/PPDTree.h"
#include "panel/UI_Panel.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/treectrl.h>

class CustomizeWindow : public PaneWindowTest
{
protected:
    CustomizeQuickAccessDialog& Dialog() { return view->Customization(); }
    std::vector<std::string> TableKeywords()
    {
        std::vector<std::string> keywords;
        for (const auto& chosen : Dialog().Chosen().ChosenControls())
            keywords.push_back(chosen.keyword);
        return keywords;
    }
    std::vector<std::string> TreeKeywords()
    {
        std::vector<std::string> keywords;
        for (const auto& shortcut : pane->GetUI_PanelPtr().Tree().Shortcuts())
            keywords.push_back(shortcut.keyword);
        return keywords;
    }
    // Reads the stored shortcuts into a fresh tree, apart from the one the pane shows. The list is
    // empty as long as nothing has been stored.
    std::vector<std::string> StoredKeywords()
    {
        PPDTree stored;
        pane->GetPDEDataPtr().GetPPDShortcuts(stored);
        std::vector<std::string> keywords;
        for (const auto& shortcut : stored.Shortcuts())
            keywords.push_back(shortcut.keyword);
        return keywords;
    }
    // Selects the outline item with the text (a group, or a control under a group).
    void SelectInOutline(const wxString& text)
    {
        // Walks the groups and, below each, its controls. A group is compared before its children
        // and the first match wins, so a text used by both selects the group.
        wxTreeCtrl& outline = *Dialog().Outline();
        wxTreeItemIdValue groupCookie;
        const wxTreeItemId root = outline.GetRootItem();
        for (wxTreeItemId group = outline.GetFirstChild(root, groupCookie); group.IsOk();
             group = outline.GetNextChild(root, groupCookie)) {
            if (outline.GetItemText(group) == text) {
                outline.SelectItem(group);
                return;
            }
            // The inner loop needs a cookie of its own, as the outer one still marks the place
            // among the groups.
            wxTreeItemIdValue cookie;
            for (wxTreeItemId item = outline.GetFirstChild(group, cookie); item.IsOk();
                 item = outline.GetNextChild(group, cookie)) {
                if (outline.GetItemText(item) == text) {
                    outline.SelectItem(item);
                    return;
                }
            }
        }
        // Reached only without a match. The failure does not stop the test, which goes on with the
        // previous selection.
        ADD_FAILURE() << "no outline item " << text;
    }
    // Replaces the selection by the given rows; an empty list just clears it. Setting a selection
    // in code sends no event, so a single one is sent at the end to let the window update its
    // buttons.
    void SelectRows(const std::vector<int>& rows)
    {
        Dialog().Table()->DeselectAll();
        for (const int row : rows)
            Dialog().Table()->SetSelection(row);
        wxCommandEvent selected(wxEVT_LISTBOX, Dialog().Table()->GetId());
        selected.SetEventObject(Dialog().Table());
        Dialog().Table()->ProcessWindowEvent(selected);
    }
};

// The expected list is the one before plus whatever the group adds at the end, so chosen controls
// must keep their places. Once everything in the group is chosen the button goes off, and calling
// the handler for a chosen control changes nothing.
TEST_F(CustomizeWindow, AddingAGroupAddsItsControlsInTreeOrderWithoutDuplicates)
{
    Dialog().PrepareToOpen();
    const std::vector<std::string> before = TableKeywords();
    SelectInOutline("Finishing");
    EXPECT_TRUE(Dialog().AddButton()->IsEnabled());
    Dialog().dobuttonAddClicked();
    std::vector<std::string> expected = before;
    expected.push_back("*QnSort"); // Duplex, Staple and Collate are chosen already
    EXPECT_EQ(TableKeywords(), expected);
    EXPECT_FALSE(Dialog().AddButton()->IsEnabled());
    // A group of one control is a group like any other.
    SelectInOutline("Color");
    Dialog().dobuttonAddClicked();
    expected.push_back("*QnColorMode");
    EXPECT_EQ(TableKeywords(), expected);
    SelectInOutline("Color Mode");
    Dialog().dobuttonAddClicked();
    EXPECT_EQ(TableKeywords(), expected);
}

// The first row cannot go up and the last cannot go down. Several rows can be removed together but
// not moved, and without a selection all three buttons are off.
TEST_F(CustomizeWindow, MoveButtonsFollowTheSelection)
{
    Dialog().PrepareToOpen();
    const int last = static_cast<int>(TableKeywords().size()) - 1;
    const struct
    {
        std::vector<int> rows;
        bool up;
        bool down;
        bool remove;
    } cases[] = {
        {{0}, false, true, true},
        {{last}, true, false, true},
        {{2}, true, true, true},
        {{1, 2}, false, false, true},
        {{}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rows));
        SelectRows(c.rows);
        EXPECT_EQ(Dialog().MoveUpButton()->IsEnabled(), c.up);
        EXPECT_EQ(Dialog().MoveDownButton()->IsEnabled(), c.down);
        EXPECT_EQ(Dialog().RemoveButton()->IsEnabled(), c.remove);
    }
}

// An empty table is allowed while the window is open. OK then puts the two fallback controls into
// table, tree and store, and the grid draws just those two.
TEST_F(CustomizeWindow, RemovingEverythingFallsBackToDuplexAndSort)
{
    Dialog().PrepareToOpen();
    std::vector<int> all;
    for (std::size_t i = 0; i < TableKeywords().size(); ++i)
        all.push_back(static_cast<int>(i));
    SelectRows(all);
    Dialog().dobuttonRemoveClicked();
    EXPECT_TRUE(TableKeywords().empty());
    Dialog().doButtonOKClicked();
    const std::vector<std::string> fallback = {"*QnDuplex", "*QnSort"};
    EXPECT_EQ(TreeKeywords(), fallback);
    EXPECT_EQ(StoredKeywords(), fallback);
    EXPECT_EQ(TableKeywords(), fallback);
    EXPECT_EQ(view->Grid().numberOfShortcutControlsDrawn(), 2);
}

TEST_F(CustomizeWindow, CancelRestoresTheTableAndLeavesThePaneAlone)
{
    Dialog().PrepareToOpen();
    const std::vector<std::string> before = TableKeywords();
    SelectInOutline("Finishing");
    Dialog().dobuttonAddClicked();
    SelectRows({1});
    Dialog().dobuttonMoveDownClicked();
    SelectRows({0, 3});
    Dialog().dobuttonRemoveClicked();
    // Makes sure that the edits did change the table, without which the checks after Cancel would
    // prove nothing.
    ASSERT_NE(TableKeywords(), before);
    Dialog().doButtonCancelClicked();
    EXPECT_EQ(TableKeywords(), before);
    EXPECT_EQ(TreeKeywords(), before);
    // Neither opening the window nor cancelling it stores anything.
    EXPECT_TRUE(StoredKeywords().empty());
}

// Three rounds in one test: a shortened list is stored by OK, the defaults are dropped by Cancel,
// and the defaults are stored by OK. The middle round must leave the shortened list as it was.
TEST_F(CustomizeWindow, DefaultsAreStoredOnlyByOK)
{
    Dialog().PrepareToOpen();
    SelectRows({0, 1, 2});
    Dialog().dobuttonRemoveClicked();
    Dialog().doButtonOKClicked();
    const std::vector<std::string> shortened = TreeKeywords();
    EXPECT_EQ(StoredKeywords(), shortened);

    Dialog().PrepareToOpen();
    Dialog().dobuttonDefaultsClicked();
    Dialog().doButtonCancelClicked();
    EXPECT_EQ(StoredKeywords(), shortened);

    Dialog().PrepareToOpen();
    Dialog().dobuttonDefaultsClicked();
    Dialog().doButtonOKClicked();
    EXPECT_EQ(StoredKeywords(),
              (std::vector<std::string>{"*PageSize", "*QnDuplex", "*QnStaple",
                                        "*QnCollate", "*QnMediaType", "*QnAccount", "*QnPages",
                                        "*QnCopyRange", "*Notes1", "*QnUserAuthPwd"}));
}

// Moving row 2 up swaps it with row 1, and the selection goes along, so a second click would move
// the same control on. After OK the Staple control is second in the tree and in the grid.
TEST_F(CustomizeWindow, TheGridFollowsTheTableOrder)
{
    Dialog().PrepareToOpen();
    SelectRows({2});
    Dialog().dobuttonMoveUpClicked();
    wxArrayInt selected;
    Dialog().Table()->GetSelections(selected);
    EXPECT_EQ(std::vector<int>(selected.begin(), selected.end()), std::vector<int>{1});
    Dialog().doButtonOKClicked();
    EXPECT_EQ(TreeKeywords(), TableKeywords());
    EXPECT_EQ(TreeKeywords()[1], "*QnStaple");
    // Tags count from zero, so tag 1 is the second control.
    const auto* second = view->Grid().ViewWithTag(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->control->GetPosition().x, 300);
}

TEST_F(CustomizeWindow, AddStopsAtNinetyNineChosenControls)
{
    // The pane goes before the frame that shows it, and both before Open builds new ones for
    // another PPD.
    pane.reset();
    frame->Destroy();
    std::string ppd = MakeQuickAccessPPD(2, 60, 0);
    Open(ReplacedLine(ppd, "*PCFileName", "*PCFileName: \"QNQUICK.PPD\""));
    Dialog().PrepareToOpen();
    SelectInOutline("Group QG1");
    Dialog().dobuttonAddClicked();
    SelectInOutline("Group QG2");
    // Still on after the first group, so the limit has not been reached yet. The second group then
    // fills the table to 99 and no further.
    EXPECT_TRUE(Dialog().AddButton()->IsEnabled());
    Dialog().dobuttonAddClicked();
    EXPECT_EQ(TableKeywords().size(), 99u);
    SelectInOutline("Group QG2");
    EXPECT_FALSE(Dialog().AddButton()->IsEnabled());
}

TEST_F(CustomizeWindow, ShowsItsListsAndIsCancelledWhenThePaneHides)
{
    Dialog().PrepareToOpen();
    SelectInOutline("Finishing");
    Dialog().Outline()->ExpandAll();
    // Hiding the pane from inside the modal run has to end it as cancelled; no button is pressed.
    const int answer = RunModal(Dialog(), [this] {
        PumpEvents();
        EXPECT_TRUE(SaveScreenshot(Dialog(), "customisation-window"));
        EXPECT_TRUE(Dialog().validWindowSessionRunning());
        EXPECT_TRUE(pane->shouldHide());
    });
    EXPECT_EQ(answer, wxID_CANCEL);
    EXPECT_FALSE(Dialog().validWindowSessionRunning());
}

namespace {

// The bundle's texts in one language for the scope; English after it.
class PaneLanguage
{
public:
    explicit PaneLanguage(const std::string& language)
    {
        // English comes second in the list as the language to fall back on.
        BundleRegistry::SetPreferredLanguages({language, "en"});
    }
    // Sets a fixed list and not the one found at construction, so scopes of this class should not
    // be nested.
    ~PaneLanguage() { BundleRegistry::SetPreferredLanguages({"en", "English"}); }
    // A copy would switch back to English as soon as it was destroyed, while the original was
    // still in scope.
    PaneLanguage(const PaneLanguage&) = delete;
    PaneLanguage& operator=(const PaneLanguage&) = delete;
};

// Every button of the window is at least as wide as its label needs.
void ExpectButtonsFit(const wxWindow& window)
{
    // Goes down through all descendants, since buttons may sit in nested panels. The best size
    // depends on the label, so a longer translation raises the width that is asked for.
    for (const wxWindow* child : window.GetChildren()) {
        if (const auto* button = dynamic_cast<const wxButton*>(child)) {
            EXPECT_GE(button->GetSize().GetWidth(), button->GetBestSize().GetWidth())
                << button->GetLabel();
        }
        ExpectButtonsFit(*child);
    }
}

} // namespace

TEST_F(CustomizeWindow, PaneAndWindowShowTheShippedLanguagesWithRoomForTheirTexts)
{
    const struct
    {
        const char* language;
        const char* customize;
        const char* cancel;
    } cases[] = {{"fi", "Mukauta...", "Peruuta"},
                 {"ru", "Настроить вид...", "Отмена"},
                 {"ja", "カスタマイズ...", "キャンセル"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before Open so that the new pane is built with the texts of this language. It ends
        // with each pass of the loop, and the next case sets its own.
        const PaneLanguage language(c.language);
        pane.reset();
        frame->Destroy();
        Open(PanePrinter::SamplePPD());
        EXPECT_EQ(view->CustomizeButton()->GetLabel(), wxString::FromUTF8(c.customize));
        ExpectButtonsFit(*frame);
        EXPECT_TRUE(SaveScreenshot(*frame, std::string("pane-") + c.language));
        Dialog().PrepareToOpen();
        RunModal(Dialog(), [&] {
            PumpEvents();
            EXPECT_EQ(Dialog().FindWindow(wxID_CANCEL)->GetLabel(), wxString::FromUTF8(c.cancel));
            ExpectButtonsFit(Dialog());
            EXPECT_TRUE(SaveScreenshot(Dialog(), std::string("customisation-window-") + c.language));
            // Ends the modal run; without it RunModal would not return and the next language would
            // not be reached.
            ClickButton(Dialog(), wxID_CANCEL);
        });
    }
}
