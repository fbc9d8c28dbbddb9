// The mixed-media dialog base and the page-range dialog in range and job-wide modes.
#include "MixedMediaDialogs.h"

#include "JPMMListCtrl.h"
#include "JPUIMixedMediaListCtl.h"

#include "JPUIMargin.h"
#include "JPUIPaperCatalog.h"

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

namespace {

// A panel standing for an open drop-down: it takes the key-downs its parent is handed while
// open.
class DropDown : public wxPanel
{
public:
    explicit DropDown(wxWindow* parent) : wxPanel(parent)
    {
        // Gives the panel a child that can hold the keyboard focus, as the entry of a real
        // drop-down would.
        field = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
        // Each key-down is recorded, but it is skipped only while the panel is closed. An
        // unskipped event counts as handled, which is how an open drop-down keeps the key from its
        // dialog.
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& key) {
            keys.push_back(key.GetKeyCode());
            if (!open)
                key.Skip();
        });
    }
    wxTextCtrl* field;
    bool open = false;
    std::vector<int> keys;
};

// A dialog of the base alone: one property set of the given keys under its box.
class PropertySetDialog : public JPDlgMixedMedia
{
public:
    PropertySetDialog(long session, wxWindow* parent, JPUIMixedMedia* owner,
                      std::vector<CStdStr<wchar_t>> keys)
        : JPDlgMixedMedia(session, parent, owner, L"Properties", wxDefaultPosition),
          m_keys(std::move(keys))
    {
        // Building starts here and not in the base constructor: CreateUI reads m_keys, which is
        // set only after the base is constructed, and a virtual call made from the base
        // constructor would not reach this override.
        InitUI(session);
    }
    void CreateUI(long) override
    {
        auto* main = new wxBoxSizer(wxVERTICAL);
        wxSizer* box = CreateBoxSizer(CreateStaticBox(false));
        // The keys alone vary between the dialogs built here; the kind stays a page range even
        // when the keys belong to tabs.
        box->Add(CreatePropertiesUI(MMSettingPageRange, m_keys), 0, wxALL, 10);
        main->Add(box, 0, wxALL, 10);
        SetSizerAndFit(main);
    }

private:
    std::vector<CStdStr<wchar_t>> m_keys;
};

class MixedMediaRangeDialog : public MixedMediaDialogsTest
{
protected:
    // Whether the model refuses a booklet now that mixed media is on.
    bool BookletRefused() const
    {
        bool constrained = false;
        // The call's result is checked apart from the flag, so that a failed query is not mistaken
        // for "not constrained".
        EXPECT_GE(Model().IsControlOptionConstrained(KeyValue(L"*QnRIPBooklet", L"TwoUpLeft"),
                                                     constrained),
                  0);
        return constrained;
    }
    // Presses the action button; a refusal's message box is answered and recorded.
    static ShownMessage PressAction(JPDlgMMPageRange& dialog)
    {
        ShownMessage shown;
        // wxTEST_DIALOG answers the message box opened while the click runs and fails the test
        // when none appears, so this helper suits only presses that must be refused.
        wxTEST_DIALOG(ClickButton(dialog, dialog.GetActionButtonId()), ExpectMessage(shown));
        return shown;
    }
    // A missing control gives an empty name, which fails the comparison instead of crashing the
    // test.
    static wxString Name(UIBase* ui) { return ui != nullptr ? ui->GetUIName() : wxString(); }
    // For presses that must be accepted. PressAction cannot serve here, since its expectation
    // fails when no message box comes up.
    static void PressActionExpectingNoMessage(JPDlgMMPageRange& dialog)
    {
        ClickButton(dialog, dialog.GetActionButtonId());
    }
};

} // namespace

TEST_F(MixedMediaRangeDialog, IdsRunFromTheBoxThroughTheFieldToThePropertiesInKeyOrder)
{
    Open();
    auto dialog = RangeDialog();
    const int box = dialog->GetBoxId(false);
    ASSERT_NE(box, -1);
    EXPECT_EQ(dialog->GetUIBaseFromUIId(box + 1)->GetKey(), "PageRange");
    std::vector<CStdStr<wchar_t>> keys;
    ASSERT_TRUE(Owner().GetProperties(MMSettingPageRange, keys));
    // The box takes one id and the range field the next. With the box at 100 the field is 101 and
    // the first property 102.
    int id = box + 2;
    for (const CStdStr<wchar_t>& key : keys) {
        UIBase* ui = dialog->GetUIBaseFromUIId(id);
        ASSERT_NE(ui, nullptr) << wxString(key.c_str());
        EXPECT_EQ(ui->GetKey(), wxString(key.c_str()));
        // A property made of several controls takes several ids, so the step is its own count: one
        // that starts at 102 and uses three puts the next at 105.
        id += ui->GetUIIdCount();
    }
    EXPECT_EQ(dialog->GetActionButtonId(), id) << "the action button follows the properties";
}

TEST_F(MixedMediaRangeDialog, PropertiesAlternateColumnsAndTheTabShiftSharesARowWithItsMargin)
{
    Open();
    // Three keys are the fewest that show the wrap: left column, right column, then left again one
    // row down.
    PropertySetDialog three(m_id, &Frame(), &Owner(), {L"*MediaType", L"*InputSlot", L"*QnDuplex"});
    three.Layout();
    const wxPoint first = three.GetPropertyUI(L"*MediaType", false)->GetPosition();
    const wxPoint second = three.GetPropertyUI(L"*InputSlot", false)->GetPosition();
    const wxPoint third = three.GetPropertyUI(L"*QnDuplex", false)->GetPosition();
    // The extra pixel lets the two controls touch: a first one at x 10 and 100 wide ends at 110,
    // and a second starting at 110 still passes because 110 < 111.
    EXPECT_LT(first.x + three.GetPropertyUI(L"*MediaType", false)->GetSize().x, second.x + 1)
        << "the second property stands right of the first";
    EXPECT_GT(third.y, first.y) << "the third property goes under the first";
    EXPECT_LT(third.x, second.x);

    // Plain alternation would put the shift at the right of the first row and the image margin at
    // the left of the second. The checks below want the margin to the right of the shift at about
    // the same height, so the pair has to leave the usual pattern.
    PropertySetDialog tabs(m_id, &Frame(), &Owner(),
                           {L"*MediaType", L"*QnMMTabShift", L"*QnMMTabImageX"});
    tabs.Layout();
    JPUIBase* shift = tabs.GetPropertyUI(L"*QnMMTabShift", false);
    JPUIBase* image = tabs.GetPropertyUI(L"*QnMMTabImageX", false);
    ASSERT_NE(shift, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(shift->GetUIType(), JPUIControlType::CheckBox);
    EXPECT_EQ(image->GetUIType(), JPUIControlType::Margin);
    EXPECT_GT(image->GetPosition().x, shift->GetPosition().x) << "the margin beside the box";
    // The two controls differ in height and need not share a top edge; less than one check-box
    // height apart counts as the same row.
    EXPECT_LT(std::abs(image->GetPosition().y - shift->GetPosition().y), shift->GetSize().y);
    // The box enables its margin; clearing it empties the margin's selection.
    EXPECT_FALSE(image->IsThisEnabled()) << "the tab shift starts off";
    shift->SetUISelection(1L);
    // The selection was set from code, so the test itself hands the dialog the event a click would
    // bring; the margin is enabled in response to it.
    tabs.OnUIEvents(shift->GetUIId());
    EXPECT_TRUE(image->IsThisEnabled());
    // Shown without a modal loop and then pumped, so that the window has been painted before the
    // screenshot is taken.
    tabs.Show();
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(tabs, "mixed-media-property-set"));
}

TEST_F(MixedMediaRangeDialog, AMediaKeyChangeResetsTheCatalogUnlessTheEntryAgrees)
{
    Open();
    auto dialog = RangeDialog();
    auto* catalog = dynamic_cast<JPUIPaperCatalog*>(dialog->GetPropertyUI(L"*QnPCMID", false));
    ASSERT_NE(catalog, nullptr);
    JPUIBase* mediaType = dialog->GetPropertyUI(L"*MediaType", false);
    JPUIBase* pageSize = dialog->GetPropertyUI(L"*PageSize", false);
    // Picked first, because it fills in Letter and Plain. The two picks after it are then one that
    // agrees with the entry and one that does not.
    Pick(*dialog, catalog, "Letter Plain");
    EXPECT_EQ(Shown(mediaType), "Plain") << "the entry is applied";
    EXPECT_EQ(Shown(pageSize), "Letter");

    Pick(*dialog, pageSize, "Letter"); // agrees with the entry
    EXPECT_EQ(Shown(catalog), "Letter Plain");
    // The entry says Plain, so Gloss contradicts it and the catalog can no longer claim that
    // "Letter Plain" describes the settings.
    Pick(*dialog, mediaType, "Gloss");
    EXPECT_EQ(Shown(catalog), "none defined");
}

TEST_F(MixedMediaRangeDialog, SheetModeLabelsSaySheetExceptOnTheCatalog)
{
    Open();
    // Switched before the dialog is built, so that its title and property names come out in the
    // sheet wording.
    Session().GetUIManager().SetImpose(true);
    auto dialog = RangeDialog();
    EXPECT_EQ(dialog->GetTitle(), "Sheet/Sheet Range Media");
    EXPECT_EQ(Name(dialog->GetPropertyUI(L"*PageSize", false)), "Sheet Size");
    EXPECT_EQ(Name(dialog->GetPropertyUI(L"*MediaType", false)), "Sheet Type");
    CStdStr<wchar_t> catalog;
    ASSERT_GE(Session().KeyToDisplayString(L"*QnPCMID", catalog), 0);
    // Guards the check below: the catalog's name has to contain the word that sheet mode replaces
    // elsewhere, or finding it unchanged would show nothing.
    ASSERT_NE(wxString(catalog.c_str()).Find("Paper"), wxNOT_FOUND);
    EXPECT_EQ(Name(dialog->GetPropertyUI(L"*QnPCMID", false)),
              wxString(catalog.c_str()));
}

TEST_F(MixedMediaRangeDialog, EscapeInAnOpenDropDownClosesOnlyTheDropDown)
{
    Open();
    auto dialog = RangeDialog();
    auto* dropDown = new DropDown(dialog.get());
    // Stays at -1 if the action never gets as far as reading the dialog's state, which is neither
    // "open" nor "closed".
    int stillOpen = -1;
    const int result = RunModal(*dialog, [&] {
        dropDown->open = true;
        dropDown->field->SetFocus();
        // Focus may arrive only after events have been handled, so the test waits for it; the
        // Escape has to start from inside the panel.
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == dropDown->field; }));
        // Each press of Cancel reaches the panel as an Escape key-down, as the recorded keys show.
        // While the panel is open it consumes the key and the dialog stays modal; once closed it
        // skips the key and the second press ends the dialog.
        ClickButton(*dialog, wxID_CANCEL);
        stillOpen = dialog->IsModal() ? 1 : 0;
        dropDown->open = false;
        ClickButton(*dialog, wxID_CANCEL);
    });
    EXPECT_EQ(stillOpen, 1);
    EXPECT_EQ(dropDown->keys, (std::vector<int>{WXK_ESCAPE, WXK_ESCAPE}));
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(MixedMediaRangeDialog, RefusedRangesShowTheModelsReasonAndFocusTheField)
{
    Open();
    // The stored range that "4-6" runs into: page 4 would be defined twice.
    AddRange(L"3-4");
    struct Case
    {
        const char* typed;
        // Only whether this is null counts: set picks the overlap code, null the reversed one, and
        // the text to compare with is then asked of the owner.
        const char* message;
    };
    const Case cases[] = {{"4-6", "Page Defined Twice or More."},
                          {"6-5", nullptr}}; // the reversed range's own text
    // One dialog serves both cases; after Cancel it can be run again, and Type puts in the next
    // range.
    auto dialog = RangeDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ShownMessage shown;
        RunModal(*dialog, [&] {
            Type(*dialog, c.typed);
            shown = PressAction(*dialog);
            // The field has the focus again after the message box, so the user can correct the
            // range straight away.
            EXPECT_EQ(wxWindow::FindFocus(), RangeEntry(*dialog));
            ClickButton(*dialog, wxID_CANCEL);
        });
        EXPECT_EQ(shown.count, 1);
        EXPECT_EQ(shown.caption, "Error");
        EXPECT_TRUE((shown.style & wxICON_ERROR) != 0);
        wxString expected;
        Owner().GetPageRangeErrorMessage(c.message != nullptr ? RangeOverlap : RangeReversed,
                                         expected);
        EXPECT_EQ(shown.message, expected);
        // The one setting left is the 3-4 added at the start.
        EXPECT_EQ(Current().GetSettingList().size(), 1u) << "nothing is stored";
    }
}

TEST_F(MixedMediaRangeDialog, AddDefinitionStaysOpenAndASecondPressOfTheSameRangeOverlaps)
{
    Open();
    Owner();
    auto dialog = RangeDialog();
    EXPECT_EQ(ButtonLabel(*dialog, dialog->GetActionButtonId()), "Add Definition");
    EXPECT_EQ(ButtonLabel(*dialog, wxID_CANCEL), "Close");
    ShownMessage second;
    bool openAfterFirst = false;
    const int result = RunModal(*dialog, [&] {
        // In range mode the button needs a range, so it is disabled until Type fills the field.
        EXPECT_FALSE(Button(*dialog, dialog->GetActionButtonId())->IsThisEnabled())
            << "nothing typed yet";
        Type(*dialog, "7-8");
        Pick(*dialog, dialog->GetPropertyUI(L"*MediaType", false), "Gloss");
        PressActionExpectingNoMessage(*dialog);
        openAfterFirst = dialog->IsModal();
        // The first press stored 7-8 and left the text in the field, so the same press now
        // collides with the definition it has just made.
        second = PressAction(*dialog);
        ClickButton(*dialog, wxID_CANCEL);
    });
    EXPECT_TRUE(openAfterFirst);
    EXPECT_EQ(result, wxID_CANCEL);
    // Still one setting after two presses: the refused one added nothing.
    ASSERT_EQ(Current().GetSettingList().size(), 1u);
    EXPECT_EQ(At(0).range, L"7-8");
    EXPECT_EQ(Value(At(0).properties, L"*MediaType"), L"Gloss");
    EXPECT_EQ(Owner().GetList()->GetListCtrl()->GetItemCount(), 1) << "the owner lists it";
    wxString overlap;
    Owner().GetPageRangeErrorMessage(RangeOverlap, overlap);
    EXPECT_EQ(second.message, overlap);
}

TEST_F(MixedMediaRangeDialog, ModifyKeepsAnUnchangedRangeAndStoresTheNewProperties)
{
    Open();
    AddRange(L"3-4");
    AddRange(L"9-10");
    // The ranges were not added through the owner's own dialogs, so it is told to take up the
    // settings before one of them is edited.
    Owner().SetUISettings();
    // Armed before EditSetting, which runs its own dialog and returns only after that has closed.
    WhenShown<JPDlgMMPageRange> act([](JPDlgMMPageRange& dialog) {
        EXPECT_EQ(ButtonLabel(dialog, dialog.GetActionButtonId()), "Modify");
        EXPECT_EQ(Shown(dialog.GetUIBaseFromKeyword(L"PageRange", 0)), "3-4");
        Pick(dialog, dialog.GetPropertyUI(L"*InputSlot", false), "Tray 2");
        // The range is still 3-4 and is already stored. The press succeeds only because the
        // setting being edited does not count as an overlap with itself.
        PressActionExpectingNoMessage(dialog);
        // Modify leaves the dialog open, so it takes Cancel to close it. What Modify stored is
        // kept, and EditSetting still answers true.
        ClickButton(dialog, wxID_CANCEL);
    });
    EXPECT_TRUE(Owner().EditSetting(0, &Frame()));
    EXPECT_EQ(At(0).range, L"3-4");
    EXPECT_EQ(Value(At(0).properties, L"*InputSlot"), L"Tray2");
    EXPECT_EQ(Current().GetSettingList().size(), 2u);
}

TEST_F(MixedMediaRangeDialog, SheetModeDisablesTheDuplexInRangeModeAndAllButImposeJobWide)
{
    Open();
    Session().GetUIManager().SetImpose(true);
    struct Case
    {
        bool jobWide;
        // Every key in the loop below that is not named here must be disabled: just the duplex in
        // range mode, but the range, page size, tray and duplex job-wide.
        std::vector<std::wstring> enabled;
    };
    const Case cases[] = {
        {false, {L"PageRange", L"*PageSize", L"*MediaType", L"*InputSlot", L"*QnPCMID"}},
        {true, {L"*MediaType", L"*QnPCMID"}}, // the model flags the catalog "Impose"

    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jobWide ? "job-wide" : "range");
        // The owner's editing flag is matched to the mode before the dialog is built, as in the
        // other job-wide tests.
        Owner().SetEditing(c.jobWide);
        auto dialog = RangeDialog(c.jobWide);
        for (const wchar_t* key :
             {L"PageRange", L"*PageSize", L"*MediaType", L"*InputSlot", L"*QnDuplex", L"*QnPCMID"}) {
            UIBase* ui = dialog->GetUIBaseFromKeyword(key, 0);
            ASSERT_NE(ui, nullptr) << wxString(key);
            const bool expected =
                std::find(c.enabled.begin(), c.enabled.end(), key) != c.enabled.end();
            EXPECT_EQ(ui->IsThisEnabled(), expected) << wxString(key);
        }
        // Closing must remain possible however many fields are disabled.
        EXPECT_TRUE(Button(*dialog, wxID_CANCEL)->IsThisEnabled());
    }
}

TEST_F(MixedMediaRangeDialog, SheetModeSwitchesTheBookletConstraintsOffUntilTheDialogIsDeleted)
{
    Open();
    // Sets the starting point: with mixed media in use and no dialog about, the model refuses a
    // booklet. Without it the later "not refused" checks would hold trivially.
    ASSERT_GE(Model().SetControlSetting(L"*QnMMInUse", L"True"), 0);
    ASSERT_TRUE(BookletRefused());
    Session().GetUIManager().SetImpose(true);
    struct Case
    {
        bool jobWide;
        int button; // 0: the action button
    };
    // The range dialog is tried with Cancel alone, because its action button does not end the
    // modal loop; the job-wide one closes through either button.
    for (const Case c : {Case{false, wxID_CANCEL}, Case{true, 0}, Case{true, wxID_CANCEL}}) {
        SCOPED_TRACE(testing::Message() << (c.jobWide ? "job-wide " : "range ") << c.button);
        Owner().SetEditing(c.jobWide);
        auto dialog = RangeDialog(c.jobWide);
        // Building the dialog is enough to switch the constraints off; it has not been run yet.
        EXPECT_FALSE(BookletRefused());
        const int button = c.button == 0 ? dialog->GetActionButtonId() : c.button;
        RunModal(*dialog, [&] { ClickButton(*dialog, button); });
        EXPECT_FALSE(BookletRefused()) << "still off while the dialog exists";
        // The constraints return with the deletion and not with the closing, so the dialog has to
        // go before the model is asked again.
        dialog.reset();
        EXPECT_TRUE(BookletRefused());
    }
}

TEST_F(MixedMediaRangeDialog, JobWideShowsAllPagesAsOpenEndedAndOKStoresAllPagesOverTheFirstRange)
{
    Open();
    ASSERT_EQ(Settings().UpdateFrontCoverSetting(true, -1), 0);
    AddRange(JPDlgMMPageRange::AllPages);
    // Sorting puts the cover at index 0 and the range at 1, so a dialog that simply wrote to the
    // first setting would overwrite the cover.
    Settings().SortSettingsByPageOrder();
    ASSERT_EQ(At(0).kind, MMSettingFrontCover) << "the cover comes first";
    // Kept from before the dialog runs, to compare the cover's range and properties with
    // afterwards.
    const Stored cover = At(0);
    Owner().SetEditing(true);
    auto dialog = RangeDialog(true);
    EXPECT_EQ(ButtonLabel(*dialog, dialog->GetActionButtonId()), "OK");
    EXPECT_EQ(ButtonLabel(*dialog, wxID_CANCEL), "Cancel");
    EXPECT_EQ(Shown(dialog->GetUIBaseFromKeyword(L"PageRange", 0)), "1-");
    const int result = RunModal(*dialog, [&] {
        Type(*dialog, "2-3"); // the field's text is not what job-wide mode stores
        Pick(*dialog, dialog->GetPropertyUI(L"*MediaType", false), "Gloss");
        ClickButton(*dialog, dialog->GetActionButtonId());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(At(0).kind, MMSettingFrontCover);
    EXPECT_EQ(At(0).range, cover.range);
    EXPECT_EQ(Text(At(0).properties), Text(cover.properties)) << "the cover stays as it was";
    // "First" means the first setting of the page-range kind, which is index 1 here.
    EXPECT_EQ(At(1).kind, MMSettingPageRange);
    EXPECT_EQ(At(1).range, JPDlgMMPageRange::AllPages);
    EXPECT_EQ(Value(At(1).properties, L"*MediaType"), L"Gloss");
}

TEST_F(MixedMediaRangeDialog, JobWideOKGivesAJobWithoutSettingsItsAllPagesRange)
{
    Open();
    Owner().SetEditing(true);
    auto dialog = RangeDialog(true);
    // With no setting stored there is no range to show, unlike the "1-" of a job that already has
    // its all-pages range.
    EXPECT_EQ(Shown(dialog->GetUIBaseFromKeyword(L"PageRange", 0)), "");
    const int result = RunModal(*dialog, [&] {
        Pick(*dialog, dialog->GetPropertyUI(L"*InputSlot", false), "Tray 2");
        // Looked up as a plain window because IsEnabled also answers false when a parent is
        // disabled, while IsThisEnabled tells only the control's own state.
        const wxWindow* ok = dialog->FindWindow(dialog->GetActionButtonId());
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->IsEnabled()) << "the all-pages definition needs no range";
        ClickButton(*dialog, dialog->GetActionButtonId());
    });
    EXPECT_EQ(result, wxID_OK);
    // The job had no settings, so OK has to add one here, where the test above has it replace the
    // range already there.
    ASSERT_EQ(Current().GetSettingList().size(), 1u);
    EXPECT_EQ(At(0).kind, MMSettingPageRange);
    EXPECT_EQ(At(0).range, JPDlgMMPageRange::AllPages);
    EXPECT_EQ(Value(At(0).properties, L"*InputSlot"), L"Tray2");
}

TEST_F(MixedMediaRangeDialog, JobWideWindowsSwitchPagesPerSheetEnforcementBackOnWhateverCloses)
{
    Open();
    Session().SetUIType(JPUITypeMixedMedia);
    // Each pass builds a new dialog, so the second also shows that enforcement goes off again
    // after it was restored.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Owner().SetEditing(true);
        auto dialog = RangeDialog(true);
        EXPECT_FALSE(Model().GetControlConstraintEnabled(L"*QnNUpOption"));
        const int result = RunModal(*dialog, [&] {
            ClickButton(*dialog, ok ? dialog->GetActionButtonId() : wxID_CANCEL);
        });
        EXPECT_EQ(result, ok ? wxID_OK : wxID_CANCEL);
        // The dialog still exists at this point, so it is the closing that restores this
        // constraint; the booklet constraints above wait for the deletion.
        EXPECT_TRUE(Model().GetControlConstraintEnabled(L"*QnNUpOption"));
    }
}

TEST_F(MixedMediaRangeDialog, EachDialogReopensWhereItWasClosed)
{
    Open();
    auto first = RangeDialog();
    const wxPoint centred = first->GetPosition();
    // Any place other than the default one would do; the checks read the position back from the
    // window instead of expecting exactly 40, 60.
    first->Move(40, 60);
    RunModal(*first, [&] { ClickButton(*first, wxID_CANCEL); });
    const JPUIConfig& config = *GetJPUIConfig(m_id);
    // Closing writes the position to the session's configuration, and the second dialog takes its
    // place from there.
    EXPECT_EQ(wxPoint(config.m_nMMPageRangeDlgX, config.m_nMMPageRangeDlgY),
              first->GetPosition());
    auto second = RangeDialog();
    EXPECT_EQ(second->GetPosition(), first->GetPosition());
    // Makes sure the move had an effect: had both positions been the default one, the equality
    // above would show nothing.
    EXPECT_NE(centred, first->GetPosition());
}

TEST_F(MixedMediaRangeDialog, Screenshots)
{
    Open();
    AddRange(L"3-4");
    Owner();
    auto range = RangeDialog();
    Type(*range, "12-14");
    range->Show();
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(*range, "mixed-media-page-range"));
    range->Hide();
    // The mode changes only after the range dialog is hidden, and a new dialog is built for it, so
    // each picture shows one mode throughout.
    Session().GetUIManager().SetImpose(true);
    Owner().SetEditing(true);
    auto jobWide = RangeDialog(true);
    jobWide->Show();
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(*jobWide, "mixed-media-job-wide-sheets"));
}
