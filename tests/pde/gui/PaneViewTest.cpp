#include "PaneWindowFixture.h"

#include "BonjourModuleController.h"
#include "CustomizePaneController.h"
#include "ModalTesting.h"
#include "PPDXControl.h"
#include "PPDXControls.h"
#include "PPDXJobNote.h"
#include "QuarnPPD.h"
#include "QuickAccessPopup.h"
#include "Screenshot.h"
#include "UserInput.h"
#include "helper/HelperApplication.h"
#include "output/InjectionEntries.h"
#include "panel/UI_Panel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/sizer.h>
#include <wx/vlbox.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

// Slots of the sample printer's shortcuts (its range shortcut is not one the tree keeps).
constexpr int32_t PageSizeSlot = 0;
constexpr int32_t DuplexSlot = 1;
constexpr int32_t StapleSlot = 2;
constexpr int32_t CollateSlot = 3;
constexpr int32_t AccountSlot = 5;
constexpr int32_t PagesSlot = 6;
constexpr int32_t CopyRangeSlot = 7;
constexpr int32_t NotesSlot = 8;
constexpr int32_t PasswordSlot = 9;

// The entries of the pane's injection file, one line each.
std::string InjectionText(const std::string& path)
{
    const std::string xml = FileContents(path);
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    const PropertyList owned(root);
    return EntriesText(EntriesOf(root));
}

} // namespace

class PaneGrid : public PaneWindowTest
{
protected:
    CustomizePaneController& Grid() { return view->Grid(); }
    QuickAccessPopup& Popup(int32_t tag)
    {
        return *static_cast<QuickAccessPopup*>(Grid().ViewWithTag(tag)->control);
    }
    wxTextCtrl& Field(int32_t tag)
    {
        return *static_cast<wxTextCtrl*>(Grid().ViewWithTag(tag)->control);
    }
    std::string Value(const char* keyword)
    {
        return pane->PPD().GetControls()->Find(keyword, nullptr, true)->CopyCurrentControlValueString().ToUtf8();
    }
    std::string Note(const char* keyword)
    {
        const char* text = pane->PPD().GetControls()->FindJobNote(keyword, true)->GetNotes();
        return text != nullptr ? text : "";
    }
    std::vector<bool> ItemsEnabled(int32_t tag)
    {
        std::vector<bool> enabled;
        for (int i = 0; i < Popup(tag).GetCount(); ++i)
            enabled.push_back(Popup(tag).IsItemEnabled(i));
        return enabled;
    }
    static wxVListBox& ListOf(QuickAccessPopup& popup)
    {
        return *static_cast<wxVListBox*>(popup.GetPopupControl()->GetControl());
    }
    // The list of the slot's popup, opened by a click as a user opens it.
    bool ClickOpen(int32_t tag)
    {
        ClickOn(Popup(tag));
        return PumpUntil([&] { return Popup(tag).IsPopupShown(); });
    }
    // Whether the keyboard's focus comes back to the slot's popup once its list has closed.
    bool FocusReturnsTo(int32_t tag)
    {
        return PumpUntil([&] { return wxWindow::FindFocus() == &Popup(tag); });
    }
    // The pane again, on the PPD that points at the helper stand-in's extension folder.
    void OpenWithHelper(const HelperExtension& helperExtension)
    {
        pane.reset();
        frame->Destroy();
        Open(helperExtension.PPDText());
    }
    // A click on "Full Properties...".
    void PressFullProperties()
    {
        wxButton& full = *view->FullPropertiesButton();
        wxCommandEvent clicked(wxEVT_BUTTON, full.GetId());
        clicked.SetEventObject(&full);
        full.ProcessWindowEvent(clicked);
    }
    wxPoint ItemOnScreen(int32_t tag, int item)
    {
        wxVListBox& list = ListOf(Popup(tag));
        const wxRect rect = list.GetItemRect(static_cast<std::size_t>(item));
        return list.ClientToScreen(rect.GetPosition() + rect.GetSize() / 2);
    }
};

TEST_F(PaneGrid, DrawsEverySlotWithAnIconByValue)
{
    EXPECT_EQ(Grid().numberOfShortcutControlsDrawn(), 10);
    EXPECT_EQ(Grid().ViewWithTag(10), nullptr);
    EXPECT_EQ(Grid().DocumentPanel()->GetSize().GetHeight(), 450);
    EXPECT_TRUE(Grid().ViewWithTag(DuplexSlot)->icon->GetBitmap().IsOk());
    EXPECT_TRUE(Grid().ViewWithTag(NotesSlot)->icon->GetBitmap().IsOk());
    EXPECT_EQ(Popup(StapleSlot).GetItemText(2), "Booklet");
    EXPECT_EQ(Popup(StapleSlot).GetSelection(), 0);
    // Slots 0 and 1 share the first row; slot 2 starts the second.
    const wxPoint duplex = Grid().ViewWithTag(DuplexSlot)->control->GetPosition();
    const wxPoint staple = Grid().ViewWithTag(StapleSlot)->control->GetPosition();
    EXPECT_EQ(duplex.x, 300);
    EXPECT_EQ(staple.x, 50);
    EXPECT_EQ(staple.y - duplex.y, 75);
}

TEST_F(PaneGrid, ChoosingAnItemUpdatesModelIconAndGreysWhatItForbids)
{
    // Booklet stapling needs long-edge duplex: with duplex off it is greyed.
    EXPECT_EQ(ItemsEnabled(StapleSlot), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(Popup(StapleSlot).Choose(2));
    ASSERT_TRUE(Popup(DuplexSlot).Choose(1));
    EXPECT_EQ(Value("*QnDuplex"), "DuplexNoTumble");
    const wxBitmap before = Grid().ViewWithTag(StapleSlot)->icon->GetBitmap();
    ASSERT_TRUE(Popup(StapleSlot).Choose(2)); // Booklet
    EXPECT_EQ(Value("*QnStaple"), "Booklet");
    EXPECT_TRUE(Grid().ViewWithTag(StapleSlot)->icon->GetBitmap().IsOk());
    EXPECT_FALSE(Grid().ViewWithTag(StapleSlot)->icon->GetBitmap().IsSameAs(before));
    // Now Off and Short Edge are greyed.
    EXPECT_EQ(ItemsEnabled(DuplexSlot), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Popup(DuplexSlot).GetSelection(), 1);
    EXPECT_FALSE(Popup(DuplexSlot).Choose(2));
    EXPECT_EQ(Value("*QnDuplex"), "DuplexNoTumble");
    // ... and collated output: the box, on, may not go off.
    auto& collate = *static_cast<wxCheckBox*>(Grid().ViewWithTag(CollateSlot)->control);
    EXPECT_TRUE(collate.GetValue());
    EXPECT_FALSE(collate.IsEnabled());
    EXPECT_FALSE(Grid().ViewWithTag(CollateSlot)->icon->IsEnabled());

    Popup(DuplexSlot).Popup();
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(frame->GetScreenRect(), "pane-greyed-item"));
    Popup(DuplexSlot).Dismiss();

    ASSERT_TRUE(Popup(StapleSlot).Choose(0));
    EXPECT_EQ(ItemsEnabled(DuplexSlot), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(collate.IsEnabled());
    EXPECT_TRUE(Grid().ViewWithTag(CollateSlot)->icon->IsEnabled());
    ASSERT_TRUE(Popup(DuplexSlot).Choose(2));
    EXPECT_EQ(Value("*QnDuplex"), "DuplexTumble");
}

TEST_F(PaneGrid, TheMouseChoosesOnlyEnabledItemsOfAList)
{
    ASSERT_EQ(ItemsEnabled(StapleSlot), (std::vector<bool>{true, true, false}));
    ASSERT_TRUE(ClickOpen(StapleSlot));
    EXPECT_TRUE(SaveScreenshot(frame->GetScreenRect(), "pane-list-open"));
    // A click on the greyed Booklet chooses nothing, leaves the list open and does not move the
    // list's selection onto it: the keys go on from None.
    ClickAtHolding(ItemOnScreen(StapleSlot, 2));
    EXPECT_TRUE(Popup(StapleSlot).IsPopupShown());
    EXPECT_EQ(Value("*QnStaple"), "None");
    EXPECT_EQ(ListOf(Popup(StapleSlot)).GetSelection(), 0);
    PressKey(WXK_DOWN);
    EXPECT_EQ(ListOf(Popup(StapleSlot)).GetSelection(), 1);
    PressKey(WXK_UP);
    ClickAtHolding(ItemOnScreen(StapleSlot, 1));
    EXPECT_TRUE(PumpUntil([&] { return !Popup(StapleSlot).IsPopupShown(); }));
    EXPECT_EQ(Popup(StapleSlot).GetSelection(), 1);
    EXPECT_EQ(Value("*QnStaple"), "Corner");
    EXPECT_TRUE(FocusReturnsTo(StapleSlot));
}

TEST_F(PaneGrid, TheKeysStepOverGreyedItemsAndReturnChooses)
{
    ASSERT_EQ(ItemsEnabled(StapleSlot), (std::vector<bool>{true, true, false}));
    ASSERT_TRUE(ClickOpen(StapleSlot));
    PressKey(WXK_DOWN);
    EXPECT_EQ(ListOf(Popup(StapleSlot)).GetSelection(), 1);
    // Booklet is greyed: Down stays on Staple.
    PressKey(WXK_DOWN);
    EXPECT_EQ(ListOf(Popup(StapleSlot)).GetSelection(), 1);
    PressKey(WXK_UP);
    EXPECT_EQ(ListOf(Popup(StapleSlot)).GetSelection(), 0);
    PressKey(WXK_DOWN);
    PressKey(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return !Popup(StapleSlot).IsPopupShown(); }));
    EXPECT_EQ(Value("*QnStaple"), "Corner");
    // The next keys go to the popup again, not to a control elsewhere in the window.
    EXPECT_TRUE(FocusReturnsTo(StapleSlot));
}

// On a display without window manager (Xvfb as the suite runs it), after a list closes by Escape
// or by a mouse choice the next Space acts on the popup whose list it was (it opens the list
// again) and does not tick "Two-way communication", the window's first control.
TEST_F(PaneGrid, TheNextSpaceAfterAListClosesActsOnItsPopup)
{
    wxCheckBox& twoWay = *view->Bonjour().BIDICheckBox();
    int twoWayTicks = 0;
    twoWay.Bind(wxEVT_CHECKBOX, [&](wxCommandEvent& event) {
        ++twoWayTicks;
        event.Skip();
    });
    // One popup each: the toolkit takes no click on a popup just after its list closed.
    const struct
    {
        const char* name;
        int32_t tag;
        bool byMouse;
    } cases[] = {{"Escape", StapleSlot, false}, {"a mouse choice", DuplexSlot, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ClickOpen(c.tag));
        if (c.byMouse)
            ClickAtHolding(ItemOnScreen(c.tag, 1));
        else
            PressKey(WXK_ESCAPE);
        ASSERT_TRUE(PumpUntil([&] { return !Popup(c.tag).IsPopupShown(); }));
        if (c.byMouse) {
            EXPECT_TRUE(SaveScreenshot(frame->GetScreenRect(), "pane-popup-focused-after-choice"));
        }
        PressKey(WXK_SPACE);
        EXPECT_TRUE(PumpUntil([&] { return Popup(c.tag).IsPopupShown() || twoWayTicks > 0; }));
        EXPECT_TRUE(Popup(c.tag).IsPopupShown());
        EXPECT_EQ(twoWayTicks, 0);
        EXPECT_FALSE(twoWay.GetValue());
        PressKey(WXK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&] { return !Popup(c.tag).IsPopupShown(); }));
    }
    EXPECT_EQ(Value("*QnStaple"), "None");
    EXPECT_EQ(Value("*QnDuplex"), "DuplexNoTumble");
}

TEST_F(PaneGrid, AListOpenWhileTheGridIsRedrawnGoesWithItsPopup)
{
    ASSERT_TRUE(ClickOpen(DuplexSlot));
    // A paper change redraws the grid while the list is shown.
    pane->GetUI_PanelPtr().DrawUserPane();
    PumpEvents();
    EXPECT_FALSE(Popup(DuplexSlot).IsPopupShown());
    EXPECT_EQ(Value("*QnDuplex"), "None");
    ASSERT_TRUE(ClickOpen(DuplexSlot));
    ClickAtHolding(ItemOnScreen(DuplexSlot, 1));
    EXPECT_TRUE(PumpUntil([&] { return !Popup(DuplexSlot).IsPopupShown(); }));
    EXPECT_EQ(Value("*QnDuplex"), "DuplexNoTumble");
}

TEST_F(PaneGrid, AListOpenWhenThePaneEndsGoesWithIt)
{
    ASSERT_TRUE(ClickOpen(DuplexSlot));
    pane.reset();
    PumpEvents();
    EXPECT_TRUE(frame->GetChildren().empty());
}

TEST_F(PaneGrid, EscapeClosesAnOpenListAndNotTheDialog)
{
    wxDialog dialog(nullptr, wxID_ANY, "Print");
    auto* popup = new QuickAccessPopup(&dialog, wxID_ANY, wxDefaultPosition, wxSize(200, -1),
                                       {"Off", "Long Edge", "Short Edge"}, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(popup, wxSizerFlags().Border());
    column->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Border());
    dialog.SetSizerAndFit(column);
    bool listClosed = false;
    bool focusBack = false;
    bool dialogStayed = false;
    const int answer = RunModal(dialog, [&] {
        ClickOn(*popup);
        if (!PumpUntil([&] { return popup->IsPopupShown(); }))
            return;
        PressKey(WXK_ESCAPE);
        listClosed = PumpUntil([&] { return !popup->IsPopupShown(); });
        focusBack = PumpUntil([&] { return wxWindow::FindFocus() == popup; });
        dialogStayed = dialog.IsModal();
        if (dialogStayed)
            PressKey(WXK_ESCAPE); // with the list closed, Escape cancels the dialog
    });
    EXPECT_TRUE(listClosed);
    EXPECT_TRUE(focusBack);
    EXPECT_TRUE(dialogStayed);
    EXPECT_EQ(answer, wxID_CANCEL);
    EXPECT_EQ(popup->GetSelection(), 0);
}

TEST_F(PaneGrid, TheCheckBoxRecordsItsStateAndGreysAfterAConflictElsewhere)
{
    auto& collate = *static_cast<wxCheckBox*>(Grid().ViewWithTag(CollateSlot)->control);
    collate.SetValue(false);
    wxCommandEvent clicked(wxEVT_CHECKBOX, collate.GetId());
    clicked.SetEventObject(&collate);
    collate.ProcessWindowEvent(clicked);
    EXPECT_EQ(Value("*QnCollate"), "False");
    // Uncollated forbids booklet stapling.
    EXPECT_EQ(ItemsEnabled(StapleSlot), (std::vector<bool>{true, true, false}));
}

TEST_F(PaneGrid, PageSizeStaysDisabledWhenTheGridIsEnabledAgain)
{
    EXPECT_FALSE(Popup(PageSizeSlot).IsEnabled());
    view->greyoutShortcutControls(true);
    EXPECT_FALSE(Popup(DuplexSlot).IsEnabled());
    EXPECT_TRUE(Grid().ViewWithTag(DuplexSlot)->icon->IsEnabled());
    view->greyoutShortcutControls(false);
    EXPECT_FALSE(Popup(PageSizeSlot).IsEnabled());
    EXPECT_TRUE(Popup(DuplexSlot).IsEnabled());
    Grid().drawControlsInTree();
    EXPECT_FALSE(Popup(PageSizeSlot).IsEnabled());
}

TEST_F(PaneGrid, JobNoteFieldsKeepTheirCharacterClass)
{
    const struct
    {
        int32_t tag;
        const char* keyword;
        const char* typed;
        const char* shown;
    } cases[] = {
        {PagesSlot, "*QnPages", "12a", "12"},
        {PagesSlot, "*QnPages", "1,2", "1,2"},
        {PagesSlot, "*QnPages", "1-2", "12"},
        {CopyRangeSlot, "*QnCopyRange", "1-2,5", "1-2,5"},
        {NotesSlot, "*Notes1", "Room 4a, desk", "Room 4a, desk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Field(c.tag).SetValue(wxString::FromUTF8(c.typed));
        EXPECT_EQ(Field(c.tag).GetValue().utf8_string(), c.shown);
        EXPECT_EQ(Note(c.keyword), c.shown);
    }
}

TEST_F(PaneGrid, AnOverLongPasteRevertsTheEditedFieldAndIsCutInAnother)
{
    Field(NotesSlot).SetFocus();
    Field(NotesSlot).SetValue("Short note");
    PumpEvents();
    Field(NotesSlot).SetValue("A note far longer than sixteen characters");
    EXPECT_EQ(Field(NotesSlot).GetValue(), "Short note");
    EXPECT_EQ(Note("*Notes1"), "Short note");
    Field(AccountSlot).SetValue("123456789012");
    EXPECT_EQ(Field(AccountSlot).GetValue(), "12345678");
    EXPECT_EQ(Note("*QnAccount"), "12345678");
}

TEST_F(PaneGrid, APasswordFieldTakesItsTextThroughTheTextRulesOnly)
{
    EXPECT_TRUE(Field(PasswordSlot).HasFlag(wxTE_PASSWORD));
    Field(PasswordSlot).SetValue("s3cret");
    EXPECT_EQ(Note("*QnUserAuthPwd"), "s3cret");
    pane->PPD().GetControls()->FindJobNote("*QnUserAuthPwd", true)->SetNotes("other");
    Grid().catchActionsHere(PasswordSlot);
    EXPECT_EQ(Note("*QnUserAuthPwd"), "other");
}

TEST_F(PaneGrid, ARedrawKeepsTheScrollFraction)
{
    frame->SetClientSize(wxSize(560, 260));
    PumpEvents();
    Grid().ScrollToFraction(0.5);
    const double before = Grid().ScrollFraction();
    EXPECT_NEAR(before, 0.5, 0.02);
    Grid().drawControlsInTree();
    PumpEvents();
    EXPECT_NEAR(Grid().ScrollFraction(), before, 0.02);
}

TEST_F(PaneGrid, FullPropertiesDisablesButtonsAndGridUntilTheHelperAnswers)
{
    HelperExtension helperExtension;
    OpenWithHelper(helperExtension);

    wxButton& full = *view->FullPropertiesButton();
    PressFullProperties();
    ASSERT_TRUE(pane->GetUI_PanelPtr().IsHelperWindowOpen());
    EXPECT_FALSE(full.IsEnabled());
    EXPECT_FALSE(view->CustomizeButton()->IsEnabled());
    EXPECT_FALSE(view->DefaultsButton()->IsEnabled());
    EXPECT_FALSE(Popup(DuplexSlot).IsEnabled());
    EXPECT_TRUE(PumpUntil([&] {
        printer->host.RunTimers(); // a helper still starting is looked for on the host's timer
        return helperExtension.Log().find("message jpOpenMainUI") != std::string::npos;
    }));
    EXPECT_TRUE(PumpUntil([this] {
        printer->host.RunTimers();
        return !pane->GetUI_PanelPtr().IsHelperWindowOpen();
    }));
    EXPECT_TRUE(full.IsEnabled());
    EXPECT_TRUE(view->CustomizeButton()->IsEnabled());
    EXPECT_TRUE(Popup(DuplexSlot).IsEnabled());
    pane.reset(); // unloads the helper while its runtime folder is still named
}

// A launch of the helper that applies nothing (a helper that ends before its port is up, a
// refused answer, a forged one) gives the grid back as the pane and its constraints set it: Page
// Size stays greyed, so a user cannot choose US Letter there and it does not reach the output,
// and the box that booklet stapling greys stays greyed.
TEST_F(PaneGrid, ALaunchThatAppliesNothingKeepsPageSizeAndTheConstraintsGreyed)
{
    TempFolder control;
    const std::filesystem::path end = control.Path() / "end";
    ASSERT_EQ(mkfifo(end.c_str(), 0600), 0);
    struct Case
    {
        const char* name;
        std::string scenario;
    };
    const Case cases[] = {
        {"a helper that ends before its port", "exitwhen " + end.string() + "\n"},
        {"a refused answer", "status 5\n"},
        {"a forged answer", "pair PageSize Letter\nfield 152800 999\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelperExtension helperExtension(c.scenario);
        OpenWithHelper(helperExtension);
        // Booklet stapling needs long-edge duplex and keeps collation on.
        ASSERT_TRUE(Popup(DuplexSlot).Choose(1));
        ASSERT_TRUE(Popup(StapleSlot).Choose(2));
        auto& collate = *static_cast<wxCheckBox*>(Grid().ViewWithTag(CollateSlot)->control);
        ASSERT_FALSE(collate.IsEnabled());

        PressFullProperties();
        ASSERT_TRUE(pane->GetUI_PanelPtr().IsHelperWindowOpen());
        EXPECT_TRUE(PumpUntil(
            [&] {
                printer->host.RunTimers();
                // The stand-in that waits on the FIFO ends once its writer has come and gone.
                const int writer = open(end.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    close(writer);
                return !pane->GetUI_PanelPtr().IsHelperWindowOpen();
            },
            std::chrono::seconds(30)));
        EXPECT_TRUE(view->FullPropertiesButton()->IsEnabled());
        EXPECT_TRUE(Popup(DuplexSlot).IsEnabled());
        EXPECT_FALSE(Popup(PageSizeSlot).IsEnabled());
        EXPECT_FALSE(collate.IsEnabled());

        // A user clicks Page Size and where its first item, US Letter, would be listed, then
        // opens Duplex: once Duplex's list shows, the clicks before it have been taken too.
        int pageSizeLists = 0;
        Popup(PageSizeSlot).Bind(wxEVT_COMBOBOX_DROPDOWN, [&](wxCommandEvent& event) {
            ++pageSizeLists;
            event.Skip();
        });
        const wxRect pageSize = Popup(PageSizeSlot).GetScreenRect();
        ClickOn(Popup(PageSizeSlot));
        ClickAtHolding(wxPoint(pageSize.x + pageSize.width / 2,
                               pageSize.GetBottom() + Popup(PageSizeSlot).GetCharHeight() / 2 + 6));
        EXPECT_TRUE(ClickOpen(DuplexSlot));
        Popup(DuplexSlot).Dismiss();
        EXPECT_EQ(pageSizeLists, 0);
        EXPECT_EQ(Value("*PageSize"), "A4");
        ASSERT_TRUE(pane->saveValues());
        const PrintSettings& settings = *printer->host.Settings();
        EXPECT_EQ(settings.String("*PageSize"), "A4");
        const std::optional<std::string> injection = settings.String(PanePrinter::InjectionKey());
        ASSERT_TRUE(injection);
        const std::string entries = InjectionText(*injection);
        EXPECT_EQ(entries.find("*PageSize Letter"), std::string::npos) << entries;
        EXPECT_NE(entries.find("%%BeginFeature: *PageSize A4"), std::string::npos) << entries;
        pane.reset(); // unloads the helper while its runtime folder is still named
    }
}

// While the helper's window is open the grid stays greyed, also through a redraw (a paper change
// in the dialog) and the constraint refresh that follows it.
TEST_F(PaneGrid, ARedrawWhileTheHelpersWindowIsOpenKeepsTheGridGreyed)
{
    HelperExtension helperExtension("silent\n");
    OpenWithHelper(helperExtension);
    ASSERT_TRUE(pane->GetUI_PanelPtr().LaunchJobProperties(kJPMainUI));
    EXPECT_TRUE(PumpUntil([&] {
        printer->host.RunTimers();
        return helperExtension.Log().find("message jpOpenMainUI") != std::string::npos;
    }));
    pane->GetUI_PanelPtr().DrawUserPane();
    for (const int32_t tag : {PageSizeSlot, DuplexSlot, StapleSlot, CollateSlot, NotesSlot})
        EXPECT_FALSE(Grid().ViewWithTag(tag)->control->IsEnabled()) << tag;
    pane.reset();
}

TEST_F(PaneGrid, ShowsTheMakeAndModel)
{
    EXPECT_EQ(view->printerNameText(), "Quarn Calder 9000");
    EXPECT_EQ(pane->printerNameText(), "Quarn Calder 9000");
}
