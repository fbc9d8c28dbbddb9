// The blank-insert dialog and the cover dialog.
#include "MixedMediaDialogs.h"

#include "JPMMListCtrl.h"
#include "JPUIMixedMediaListCtl.h"
#include "JPUIPageSize.h"

#include <wx/msgdlg.h>

namespace {

// Drives the blank-insert and cover dialogs against a live session and checks both what they show
// and what they store. Each test calls Open() first, then either builds a dialog directly and runs
// it modally or lets the owner open one through EditSetting. User actions are imitated by setting
// a control's value and then sending the matching event to the dialog. Results are read back from
// the mixed-media settings, from the owner's list or from the dialog's own controls, so a value
// can be followed from control to model to row.
class MixedMediaInsertDialogs : public MixedMediaDialogsTest
{
protected:
    // The ranges of the blank inserts, in setting order.
    std::vector<std::wstring> BlankRanges() const
    {
        std::vector<std::wstring> ranges;
        for (int i = 0; i < static_cast<int>(Current().GetSettingList().size()); ++i) {
            // Index i counts settings of every kind, so the type has to be checked before the
            // entry is read as a blank insert.
            if (Current().GetSettingType(i) != MMSettingBlankInsert)
                continue;
            Pairs properties;
            CStdStr<wchar_t> range;
            bool before = true;
            // The return value is not looked at: a read that left the range untouched would show
            // up as an empty entry in the result.
            Feature().GetBlankPageSetting(i, properties, range, before, -1);
            ranges.push_back(range);
        }
        return ranges;
    }
    // Writes to the model without a dialog, so callers that read the owner's rows call
    // Owner().SetUISettings() afterwards. The returned index is the one EditSetting() takes. The
    // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    int AddBlank(const wchar_t* range, bool before)
    {
        const int index = Feature().AddPageSetting(
            MMSettingBlankInsert,
            PropertiesOf(Settings(), MMSettingBlankInsert, {{L"*MediaType", L"Gloss"}}), range,
            before);
        EXPECT_GE(index, 0);
        return index;
    }
    // The user picks radio button n of "Blank".
    static void ChoosePosition(JPDlgMMBlank& dialog, long n)
    {
        UIBase* blank = dialog.GetUIBaseFromKeyword(L"Blank", 0);
        ASSERT_NE(blank, nullptr);
        blank->SetUISelection(n);
        // Each radio button has its own id, counted up from the id of the control: button 2 sends
        // the control's id + 2. The selection is set before the event goes out, so a handler that
        // reads the control finds the new position.
        wxCommandEvent event(wxEVT_RADIOBUTTON, blank->GetUIId() + static_cast<int>(n));
        dialog.GetEventHandler()->ProcessEvent(event);
    }
    static bool IsOn(JPDlgMixedMedia& dialog, const wchar_t* key)
    {
        UIBase* box = dialog.GetUIBaseFromKeyword(key, 0);
        // A key without a control reads as off.
        return box != nullptr && box->GetUISelection() != 0;
    }
    // The user clicks the check box of the key.
    static void Toggle(JPDlgMixedMedia& dialog, const wchar_t* key, bool on)
    {
        UIBase* box = dialog.GetUIBaseFromKeyword(key, 0);
        ASSERT_NE(box, nullptr);
        // State first, event second, as a real check box has already changed when its event
        // arrives.
        box->SetUISelection(on ? 1L : 0L);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetUIId());
        dialog.GetEventHandler()->ProcessEvent(event);
    }
    std::unique_ptr<JPDlgMMCover> CoverDialog()
    {
        // Owner() builds the owner on first use and needs the test frame, so Open() must have run
        // before.
        return std::make_unique<JPDlgMMCover>(m_id, &Frame(), &Owner());
    }
    std::unique_ptr<JPDlgMMBlank> BlankDialog()
    {
        return std::make_unique<JPDlgMMBlank>(m_id, &Frame(), &Owner());
    }
    std::vector<std::wstring> ListedRows()
    {
        std::vector<std::wstring> rows;
        // Reads the first column of the list control itself, not the model, so it tells whether
        // the owner has refreshed its rows.
        JPMMListCtrl& list = *Owner().GetList()->GetListCtrl();
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(list.GetItemText(row).ToStdWstring());
        return rows;
    }
};

} // namespace

// --- Blank inserts ---

TEST_F(MixedMediaInsertDialogs, FirstAndLastPageStoreOneAndMinusOneWhateverTheFieldHolds)
{
    Open();
    auto dialog = BlankDialog();
    EXPECT_EQ(dialog->GetTitle(), "Insert Blank");
    EXPECT_EQ(ButtonLabel(*dialog, dialog->GetActionButtonId()), "Insert");
    struct Case
    {
        long position;
        const wchar_t* stored;
        bool fieldEnabled;
    };
    // All three cases run in one dialog whose field holds "5" throughout. The stored "1" and "-1"
    // can therefore only come from the radio button, while "5" comes from the field.
    const Case cases[] = {{JPDlgMMBlank::FirstPage, L"1", false},
                          {JPDlgMMBlank::PageNumber, L"5", true},
                          {JPDlgMMBlank::LastPage, L"-1", false}};
    std::vector<std::wstring> expected;
    RunModal(*dialog, [&] {
        UIBase* action = Button(*dialog, dialog->GetActionButtonId());
        // The field is still empty here, and the action button names "Blank" as the key that
        // disables it. Typing a page is enough to enable it.
        EXPECT_FALSE(action->IsThisEnabled()) << "no page number yet";
        EXPECT_NE(action->GetDisabledKeys().Index("Blank"), wxNOT_FOUND);
        Type(*dialog, "5");
        EXPECT_TRUE(action->IsThisEnabled());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.position);
            ChoosePosition(*dialog, c.position);
            EXPECT_EQ(dialog->GetUIBaseFromKeyword(L"PageRange", 0)->IsThisEnabled(),
                      c.fieldEnabled);
            ClickButton(*dialog, dialog->GetActionButtonId());
            // The list grows with the presses: {1}, then {1, 5}, then {1, 5, -1}. Comparing the
            // whole list also catches a press that inserts twice or replaces an earlier insert.
            expected.push_back(c.stored);
            EXPECT_EQ(BlankRanges(), expected) << "one insert per press";
            EXPECT_TRUE(dialog->IsModal()) << "the dialog stays open";
        }
        // Inserting does not end the modal loop, so the dialog has to be closed explicitly for
        // RunModal to return.
        ClickButton(*dialog, wxID_CANCEL);
    });
    EXPECT_EQ(ListedRows().size(), 3u) << "each insert is listed at once";
}

TEST_F(MixedMediaInsertDialogs, EditingAnInsertSelectsTheRadioButtonOfItsPage)
{
    Open();
    // The before flags true, false, true come back below as positions 0, 1, 0 of the "Insert"
    // control.
    AddBlank(L"1", true);
    AddBlank(L"7", false);
    AddBlank(L"-1", true);
    Owner().SetUISettings();
    struct Case
    {
        const wchar_t* range;
        long position;
        const char* field;
        long insert; // 0 before, 1 after
    };
    const Case cases[] = {{L"1", JPDlgMMBlank::FirstPage, "", 0},
                          {L"7", JPDlgMMBlank::PageNumber, "7", 1},
                          {L"-1", JPDlgMMBlank::LastPage, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.range));
        // The setting is looked up again by its range for each case, so the test does not rely on
        // the order in which the model keeps the inserts.
        int index = -1;
        for (int i = 0; i < static_cast<int>(Current().GetSettingList().size()); ++i) {
            Pairs properties;
            CStdStr<wchar_t> range;
            bool before = true;
            // The type test comes first and short-circuits, so GetBlankPageSetting is called for
            // blank inserts only. A negative result counts as no match.
            if (Current().GetSettingType(i) == MMSettingBlankInsert &&
                Feature().GetBlankPageSetting(i, properties, range, before, -1) >= 0 &&
                range == c.range)
                index = i;
        }
        ASSERT_NE(index, -1);
        // Must be constructed before EditSetting, which returns only after its modal dialog has
        // closed; the queued callback runs inside that modal loop. The object also has to live
        // until then because it owns the watchdog timer.
        WhenShown<JPDlgMMBlank> act([&](JPDlgMMBlank& dialog) {
            EXPECT_EQ(dialog.GetTitle(), "Edit Blank");
            EXPECT_EQ(ButtonLabel(dialog, dialog.GetActionButtonId()), "Modify");
            EXPECT_EQ(dialog.GetUIBaseFromKeyword(L"Blank", 0)->GetUISelection(), c.position);
            // The field is filled only for a numbered page. For the first and last page it stays
            // empty, although the stored ranges are "1" and "-1".
            EXPECT_EQ(Shown(dialog.GetUIBaseFromKeyword(L"PageRange", 0)), c.field);
            EXPECT_EQ(dialog.GetUIBaseFromKeyword(L"Insert", 0)->GetUISelection(), c.insert);
            EXPECT_EQ(Shown(dialog.GetPropertyUI(L"*MediaType", false)), "Gloss");
            ClickButton(dialog, wxID_CANCEL);
        });
        // EditSetting returns true even though the dialog was ended with Cancel.
        EXPECT_TRUE(Owner().EditSetting(index, &Frame()));
    }
}

TEST_F(MixedMediaInsertDialogs, ModifyShowsTheNewValuesInTheOwnersRowWhileTheDialogStaysOpen)
{
    Open();
    const int index = AddBlank(L"7", false);
    Owner().SetUISettings();
    JPMMListCtrl& list = *Owner().GetList()->GetListCtrl();
    // The column is found by keyword instead of by a fixed position or its displayed title.
    const int column = Owner().GetListCtrlHeaders(15, /*display=*/false).Index("*MediaType");
    ASSERT_NE(column, wxNOT_FOUND);
    ASSERT_EQ(list.GetItemCount(), 1);
    ASSERT_EQ(list.GetColumnItemText(0, column), "Gloss");
    // Filled inside the callback, because the row has to be read before the dialog closes. Without
    // it, a refresh that only happens on closing would pass as well.
    wxString rowWhileOpen;
    WhenShown<JPDlgMMBlank> act([&](JPDlgMMBlank& dialog) {
        Pick(dialog, dialog.GetPropertyUI(L"*MediaType", false), "Plain");
        ClickButton(dialog, dialog.GetActionButtonId());
        EXPECT_TRUE(dialog.IsModal()) << "the dialog stays open";
        rowWhileOpen = list.GetColumnItemText(0, column);
        ClickButton(dialog, wxID_CANCEL);
    });
    EXPECT_TRUE(Owner().EditSetting(index, &Frame()));
    EXPECT_EQ(rowWhileOpen, "Plain");
    EXPECT_EQ(list.GetColumnItemText(0, column), "Plain");
    // Still one row: Modify changes the insert in place from Gloss to Plain and adds none.
    EXPECT_EQ(list.GetItemCount(), 1);
}

TEST_F(MixedMediaInsertDialogs, ARefusedPageShowsTheModelsReasonAndFocusesTheField)
{
    Open();
    auto dialog = BlankDialog();
    ShownMessage shown;
    RunModal(*dialog, [&] {
        Type(*dialog, "0");
        // The error message is modal too and would wait for a user. wxTEST_DIALOG answers it in
        // place, so the click returns and the test goes on inside the dialog's loop.
        wxTEST_DIALOG(ClickButton(*dialog, dialog->GetActionButtonId()), ExpectMessage(shown));
        // Checked before Cancel, while the dialog is still up and can hold the focus.
        EXPECT_EQ(wxWindow::FindFocus(), RangeEntry(*dialog));
        ClickButton(*dialog, wxID_CANCEL);
    });
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.caption, "Error");
    wxString expected;
    // The expected text is built from the range code the model holds after the refusal, so the
    // test carries no wording of its own.
    Owner().GetPageRangeErrorMessage(Current().GetRangeCode(), expected);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(shown.message, expected);
    EXPECT_TRUE(BlankRanges().empty());
}

TEST_F(MixedMediaInsertDialogs, BlankDialogScreenshot)
{
    Open();
    auto dialog = BlankDialog();
    // A page is typed before the dialog is shown, so that the picture has an enabled action
    // button.
    Type(*dialog, "12");
    // Shown without a modal loop, so pending events have to be pumped before the screenshot is
    // taken.
    dialog->Show();
    PumpEvents();
    UIBase* action = Button(*dialog, dialog->GetActionButtonId());
    // Asks the native window, unlike the IsThisEnabled() checks elsewhere, and on failure prints
    // the keys that keep the button disabled.
    EXPECT_TRUE(action->GetUIHandle()->IsEnabled()) << wxJoin(action->GetDisabledKeys(), ',');
    EXPECT_TRUE(SaveScreenshot(*dialog, "mixed-media-blank-insert"));
}

// --- Covers ---

TEST_F(MixedMediaInsertDialogs, IdsOfTheBackCoverMirrorTheFront)
{
    Open();
    auto dialog = CoverDialog();
    const int front = dialog->GetBoxId(false);
    const int back = dialog->GetBoxId(true);
    // The ids are laid out around the box id: "Same" is one below the front box, the cover's check
    // box is at box + 1 and its first property at box + 2. The back repeats the front's offsets
    // from its own box id.
    EXPECT_EQ(dialog->GetSameId(), front - 1);
    EXPECT_EQ(dialog->GetUIBaseFromUIId(front + 1)->GetKey(), "Front");
    EXPECT_EQ(dialog->GetUIBaseFromUIId(back + 1)->GetKey(), "Back");
    int id = front + 2;
    for (int n = 0; n < dialog->GetPropertyCount(); ++n) {
        UIBase* ui = dialog->GetUIBaseFromUIId(id);
        ASSERT_NE(ui, nullptr);
        // The same offset on the other side: a control at front + 2 has its counterpart at back +
        // 2.
        UIBase* counterpart = dialog->GetUIBaseFromUIId(back + (id - front));
        ASSERT_NE(counterpart, nullptr);
        EXPECT_EQ(counterpart->GetKey(), ui->GetKey());
        EXPECT_EQ(dialog->GetUIGroupNum(dynamic_cast<JPUIBase*>(counterpart)), 1);
        EXPECT_EQ(dialog->GetUIGroupNum(dynamic_cast<JPUIBase*>(ui)), 0);
        // A control can take more than one id, so the step is its own count. If the first property
        // took three ids, the next would be at front + 5 and its counterpart at back + 5.
        id += ui->GetUIIdCount();
    }
}

TEST_F(MixedMediaInsertDialogs, SameChecksFrontCopiesEveryValueAndDisablesTheBack)
{
    Open();
    auto dialog = CoverDialog();
    // The front gets its values before "Same" is checked, so this part proves that existing values
    // are copied; the later pick of "Plain" proves that new changes follow.
    Pick(*dialog, dialog->GetPropertyUI(L"*MediaType", false), "Gloss");
    Pick(*dialog, dialog->GetPropertyUI(L"*InputSlot", false), "Tray 2");
    auto* frontSize = dynamic_cast<JPUIPageSize*>(dialog->GetPropertyUI(L"*PageSize", false));
    ASSERT_NE(frontSize, nullptr);
    CStdStr<wchar_t> custom;
    // The model turns the size "700 900" into the option name the page-size control takes. A
    // negative result means there is no such name, and the rest of the test would compare nothing
    // useful.
    ASSERT_GE(Model().GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(),
                                                  L"700 900", custom, -1),
              0);
    frontSize->UpdateCustomPageSize(custom);
    ASSERT_TRUE(frontSize->IsCustomPageSizeSelected());

    Toggle(*dialog, L"Same", true);
    // The test never clicks "Front"; checking "Same" turned it on.
    EXPECT_TRUE(IsOn(*dialog, L"Front"));
    EXPECT_FALSE(dialog->GetUIBaseFromKeyword(L"Back", 0)->IsThisEnabled());
    // *QnDuplex was not picked above, so an untouched value is compared along with the chosen
    // ones.
    for (const wchar_t* key : {L"*MediaType", L"*InputSlot", L"*PageSize", L"*QnDuplex"}) {
        SCOPED_TRACE(wxString(key));
        JPUIBase* back = dialog->GetPropertyUI(key, true);
        EXPECT_EQ(Shown(back), Shown(dialog->GetPropertyUI(key, false)));
        EXPECT_FALSE(back->IsThisEnabled());
    }
    auto* backSize = dynamic_cast<JPUIPageSize*>(dialog->GetPropertyUI(L"*PageSize", true));
    // Beyond the shown text, the back must be in the custom-size state and hold the same custom
    // size string as the front.
    EXPECT_TRUE(backSize->IsCustomPageSizeSelected());
    EXPECT_EQ(std::wstring(backSize->GetCustomPageSizeSetting()),
              std::wstring(frontSize->GetCustomPageSizeSetting()));

    Pick(*dialog, dialog->GetPropertyUI(L"*MediaType", false), "Plain");
    EXPECT_EQ(Shown(dialog->GetPropertyUI(L"*MediaType", true)), "Plain") << "front changes follow";

    Toggle(*dialog, L"Same", false);
    EXPECT_TRUE(dialog->GetUIBaseFromKeyword(L"Back", 0)->IsThisEnabled());
    EXPECT_TRUE(dialog->GetPropertyUI(L"*MediaType", true)->IsThisEnabled());
    // With "Same" off the two sides are separate: the back goes to Gloss while the front keeps
    // Plain.
    Pick(*dialog, dialog->GetPropertyUI(L"*MediaType", true), "Gloss");
    EXPECT_EQ(Shown(dialog->GetPropertyUI(L"*MediaType", false)), "Plain")
        << "a back change never touches the front";
}

TEST_F(MixedMediaInsertDialogs, OpeningOnCoversThatShareOneSettingShowsTheBackAsTheFront)
{
    Open();
    // Set before the dialog is built; the checks below run without showing it, so they see the
    // state right after construction.
    Settings().SetCoverSettingSame(true);
    {
        SCOPED_TRACE("both covers off");
        auto dialog = CoverDialog();
        EXPECT_TRUE(IsOn(*dialog, L"Same"));
        EXPECT_FALSE(IsOn(*dialog, L"Front")) << "the opening update is no user change";
        EXPECT_FALSE(dialog->GetPropertyUI(L"*MediaType", false)->IsThisEnabled())
            << "a cover that is off shows its controls disabled";
    }
    // Only the front is given Gloss. That the back shows Gloss too comes from the shared setting,
    // not from a value of its own.
    ASSERT_EQ(Settings().SetFrontCoverSetting(
                  PropertiesOf(Settings(), MMSettingFrontCover, {{L"*MediaType", L"Gloss"}}), -1),
              0);
    ASSERT_EQ(Settings().UpdateFrontCoverSetting(true, -1), 0);
    ASSERT_EQ(Settings().UpdateBackCoverSetting(true, -1), 0);
    Settings().SetCoverSettingSame(true);
    auto dialog = CoverDialog();
    EXPECT_TRUE(IsOn(*dialog, L"Front"));
    EXPECT_EQ(Shown(dialog->GetPropertyUI(L"*MediaType", false)), "Gloss");
    EXPECT_EQ(Shown(dialog->GetPropertyUI(L"*MediaType", true)), "Gloss");
    EXPECT_FALSE(dialog->GetPropertyUI(L"*MediaType", true)->IsThisEnabled());
    EXPECT_FALSE(dialog->GetUIBaseFromKeyword(L"Back", 0)->IsThisEnabled());
}

TEST_F(MixedMediaInsertDialogs, OKIsDisabledWhileACheckedCoverShowsAValueThatIsNotAllowed)
{
    Open();
    // The pair is written straight into the settings, so the dialog already opens with values that
    // are not allowed together.
    ASSERT_EQ(Settings().SetFrontCoverSetting(
                  PropertiesOf(Settings(), MMSettingFrontCover,
                               {{L"*MediaType", L"Heavyweight"}, {L"*QnDuplex", L"True"}}),
                  -1),
              0);
    ASSERT_EQ(Settings().UpdateFrontCoverSetting(true, -1), 0);
    auto dialog = CoverDialog();
    UIBase* ok = Button(*dialog, wxID_OK);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->IsThisEnabled());
    EXPECT_NE(ok->GetDisabledKeys().Index("*MediaType"), wxNOT_FOUND);
    EXPECT_NE(ok->GetDisabledKeys().Index("*QnDuplex"), wxNOT_FOUND);

    Toggle(*dialog, L"Front", false);
    EXPECT_TRUE(ok->IsThisEnabled()) << "an unchecked cover does not count";
    Toggle(*dialog, L"Front", true);
    EXPECT_FALSE(ok->IsThisEnabled());
    // Only duplex changes and Heavyweight stays, yet OK is enabled again: the combination is what
    // is refused, not the media type alone.
    Pick(*dialog, dialog->GetPropertyUI(L"*QnDuplex", false), "Off");
    EXPECT_TRUE(ok->IsThisEnabled());
}

TEST_F(MixedMediaInsertDialogs, OnlyACheckedCoversValuesDisableOKOnEitherSide)
{
    Open();
    const Pairs notAllowed = {{L"*MediaType", L"Heavyweight"}, {L"*QnDuplex", L"True"}};
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back" : "front");
        const enumMMSettingType kind = back ? MMSettingBackCover : MMSettingFrontCover;
        const Pairs properties = PropertiesOf(Settings(), kind, notAllowed);
        ASSERT_EQ(back ? Settings().SetBackCoverSetting(properties, -1)
                       : Settings().SetFrontCoverSetting(properties, -1),
                  0);
        // Only the side under test is on. In the second pass the front still holds the refused
        // pair from the first pass but is off, so a disabled OK must come from the back.
        ASSERT_EQ(Settings().UpdateFrontCoverSetting(!back, -1), 0);
        ASSERT_EQ(Settings().UpdateBackCoverSetting(back, -1), 0);
        const wchar_t* side = back ? L"Back" : L"Front";
        auto dialog = CoverDialog();
        UIBase* ok = Button(*dialog, wxID_OK);
        ASSERT_NE(ok, nullptr);
        ASSERT_EQ(Shown(dialog->GetPropertyUI(L"*MediaType", back)), "Heavyweight");
        EXPECT_FALSE(ok->IsThisEnabled());

        Toggle(*dialog, side, false);
        // The value is still shown after unchecking, so OK is enabled because the cover no longer
        // counts, not because its value was reset.
        EXPECT_EQ(Shown(dialog->GetPropertyUI(L"*MediaType", back)), "Heavyweight");
        EXPECT_TRUE(ok->IsThisEnabled()) << "an unchecked cover does not count";
        Toggle(*dialog, side, true);
        EXPECT_FALSE(ok->IsThisEnabled());
        EXPECT_NE(ok->GetDisabledKeys().Index("*QnDuplex"), wxNOT_FOUND);
    }
}

TEST_F(MixedMediaInsertDialogs, NeitherCoverCheckedSavesWithoutAConstraintCheckForEveryJob)
{
    Open(2);
    ASSERT_EQ(Settings().UpdateFrontCoverSetting(true, -1), 0);
    ASSERT_EQ(Settings().UpdateBackCoverSetting(true, -1), 0);
    // The updates above were made with -1; this confirms that they reached the second job too, so
    // the final loop has something to turn off in each job.
    ASSERT_TRUE(Settings().GetFrontCoverEnabled(1));
    ASSERT_EQ(Model().SetControlSetting(L"*QnMMInUse", L"False"), 0);
    // The refused-check test gets a constraint dialog with this same output bin, so an empty
    // m_opened below points to a skipped check and not to settings without conflicts.
    ASSERT_EQ(Model().SetControlSetting(L"*QnOutputBin", L"Stacker"), 0);
    ScriptedConstraintDialogs constraints;
    auto dialog = CoverDialog();
    const int result = RunModal(*dialog, [&] {
        Toggle(*dialog, L"Front", false);
        Toggle(*dialog, L"Back", false);
        ClickButton(*dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(constraints.m_opened.empty()) << "no constraint check";
    for (int job : {-1, 0, 1}) {
        EXPECT_FALSE(Settings().GetFrontCoverEnabled(job)) << job;
        EXPECT_FALSE(Settings().GetBackCoverEnabled(job)) << job;
    }
}

TEST_F(MixedMediaInsertDialogs, ARefusedConstraintCheckKeepsTheDialogOpenAfterTheCoversAreWritten)
{
    Open();
    ASSERT_EQ(Model().SetControlSetting(L"*QnOutputBin", L"Stacker"), 0);
    // Builds the owner before the scripted dialogs exist, so nothing opened during its
    // construction could be counted in m_opened.
    Owner();
    ScriptedConstraintDialogs constraints;
    // The constraint dialog that opens on OK is answered with Cancel, which is the refusal under
    // test.
    constraints.Then(ScriptedConstraintDialogs::Cancel);
    auto dialog = CoverDialog();
    bool stillOpen = false;
    bool sameWritten = false;
    const int result = RunModal(*dialog, [&] {
        Toggle(*dialog, L"Same", true);
        ClickButton(*dialog, wxID_OK);
        // Both flags are taken inside the loop, between the refused OK and the final Cancel. After
        // RunModal returns, the dialog is no longer modal and the moment is gone.
        stillOpen = dialog->IsModal();
        sameWritten = Feature().GetCoverSettingSame();
        ClickButton(*dialog, wxID_CANCEL);
    });
    EXPECT_EQ(constraints.m_opened.size(), 1u);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(sameWritten) << "written before the check";
    EXPECT_EQ(result, wxID_CANCEL);
    // "Same" also checks "Front" in the dialog, yet once the refused dialog is cancelled the front
    // cover is off in the settings.
    EXPECT_FALSE(Settings().GetFrontCoverEnabled(-1));
}

TEST_F(MixedMediaInsertDialogs, AFrontCatalogEntryReachesTheBackThroughSameAndABackOneStaysThere)
{
    Open();
    auto dialog = CoverDialog();
    Toggle(*dialog, L"Same", true);
    // One pick of a catalog entry sets several controls: "A4 Heavy" brings page size A4 and media
    // type Heavyweight.
    Pick(*dialog, dialog->GetPropertyUI(L"*QnPCMID", false), "A4 Heavy");
    for (const wchar_t* key : {L"*PageSize", L"*MediaType", L"*QnPCMID"}) {
        SCOPED_TRACE(wxString(key));
        EXPECT_EQ(Shown(dialog->GetPropertyUI(key, true)), Shown(dialog->GetPropertyUI(key, false)));
    }
    // Fixed values in addition to the comparison above, which two empty controls would pass as
    // well.
    EXPECT_EQ(Shown(dialog->GetPropertyUI(L"*PageSize", true)), "A4");
    EXPECT_EQ(Shown(dialog->GetPropertyUI(L"*MediaType", true)), "Heavyweight");

    Toggle(*dialog, L"Same", false);
    // The back is checked on its own once "Same" is off, since the controls of a cover that is off
    // are disabled.
    Toggle(*dialog, L"Back", true);
    Pick(*dialog, dialog->GetPropertyUI(L"*QnPCMID", true), "Letter Plain");
    EXPECT_EQ(Shown(dialog->GetPropertyUI(L"*PageSize", true)), "Letter");
    EXPECT_EQ(Shown(dialog->GetPropertyUI(L"*MediaType", true)), "Plain");
    EXPECT_EQ(Shown(dialog->GetPropertyUI(L"*MediaType", false)), "Heavyweight");
}

TEST_F(MixedMediaInsertDialogs, CoverAndBlankDialogsReopenWhereTheyWereClosed)
{
    Open();
    auto cover = CoverDialog();
    // Open() has set the stored positions to -1, so a position found later can only come from
    // closing this dialog.
    cover->Move(30, 50);
    RunModal(*cover, [&] { ClickButton(*cover, wxID_CANCEL); });
    // The first dialog is kept alive to compare with. Its actual position is used and not the
    // literal 30, 50, because a window manager may place the window differently.
    EXPECT_EQ(CoverDialog()->GetPosition(), cover->GetPosition());
    auto blank = BlankDialog();
    blank->Move(70, 20);
    RunModal(*blank, [&] { ClickButton(*blank, wxID_CANCEL); });
    EXPECT_EQ(BlankDialog()->GetPosition(), blank->GetPosition());
    const JPUIConfig& config = *GetJPUIConfig(m_id);
    EXPECT_EQ(wxPoint(config.m_nMMCoverDlgX, config.m_nMMCoverDlgY), cover->GetPosition());
}

TEST_F(MixedMediaInsertDialogs, CoverDialogScreenshot)
{
    Open();
    auto dialog = CoverDialog();
    // "Same" also turns the front on, so the picture shows an enabled front beside a disabled back
    // with the same values.
    Toggle(*dialog, L"Same", true);
    Pick(*dialog, dialog->GetPropertyUI(L"*MediaType", false), "Gloss");
    dialog->Show();
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(*dialog, "mixed-media-cover"));
}
