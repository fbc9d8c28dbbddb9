// The stamping panel: the "None" state, adding, editing and deleting watermarks through the
// dialog, the check boxes and the selected watermark's flags, the sub-group form, and the
// preview's paper.
#include "WatermarkSession.h"

#include "ModalTesting.h"
#include "Screenshot.h"

#include "JPPanelHeader.h"
#include "JPStampingControls.h"
#include "JPStampingPanel.h"

#include "QnControl.h"

#include <functional>

namespace {

const wchar_t* const ListKey = L"*Qn_WATERMARK";
const wchar_t* const FirstPageOnlyKey = L"*Qn_WATERMARK_FIRSTPAGEONLY";
const wchar_t* const TransparentKey = L"*Qn_WATERMARK_TRANSPARENT";

// Answers the watermark dialog: `act` works on the dialog as the user would and gives the result.
class ExpectWatermarkDialog : public wxExpectModalBase<JPDlgWatermark, ExpectWatermarkDialog>
{
public:
    explicit ExpectWatermarkDialog(std::function<int(JPDlgWatermark&)> act) : m_act(std::move(act))
    {}

protected:
    // Called in place of showing the dialog; the returned button id is what the code under test
    // receives from ShowModal.
    int OnInvoked(JPDlgWatermark* dialog) const override { return m_act(*dialog); }

private:
    std::function<int(JPDlgWatermark&)> m_act;
};

// Builds the panel on an opened device and acts on it as a user would. Tests call OpenDevice
// first, then Build, then Controls. Entry 0 of the list is None, so a list index is also the
// number that GetWatermark takes: the first added watermark is 1.
class StampingPanel : public WatermarkTest
{
protected:
    JPStampingPanel& Build()
    {
        // The frame is the parent and destroys the panel, so the tests never delete it.
        auto* panel = new JPStampingPanel(Id(), &Frame(), KeyValue(L"FPStamping", L"Stamping"));
        panel->CreateControlUI(Id());
        panel->SetSize(Frame().GetClientSize());
        // The controls exist only after CreateControlUI; settings and the refresh follow, and
        // pending events are handled before a test looks at the windows.
        panel->GetControlContainer()->SetUISettings();
        panel->GetControlContainer()->UpdateUIs();
        PumpEvents();
        return *panel;
    }
    // The panel's watermark controls: its container, or its "FPWatermark" sub-group.
    static JPStampingControls& Controls(JPStampingPanel& panel)
    {
        JPGroupControlBase* container = panel.GetControlContainer();
        auto* controls = dynamic_cast<JPStampingControls*>(container);
        // Looks at the sub-groups in order and keeps the first match; a container that already is
        // the stamping controls wins over them.
        for (JPUIContainer* subGroup : container->GetSubGroups()) {
            if (controls == nullptr)
                controls = dynamic_cast<JPStampingControls*>(subGroup);
        }
        EXPECT_NE(controls, nullptr);
        return *controls;
    }
    // The user picks the list entry or clicks the check box.
    static void Choose(JPStampingControls& controls, const wchar_t* key, long index)
    {
        JPUIBase* item = controls.GetUIBaseFromKeyword(key);
        ASSERT_NE(item, nullptr) << key;
        // Puts the control into its new state first and then sends the event, the order in which a
        // real click or pick arrives.
        item->SetUISelection(index);
        // Compares the text, not the pointers, so a key passed from elsewhere with the same
        // characters is still taken for the list.
        const bool box = key != std::wstring(ListKey);
        wxCommandEvent event(box ? wxEVT_CHECKBOX : wxEVT_CHOICE, item->GetUIId());
        event.SetEventObject(item->GetUIHandle());
        controls.GetEventHandler()->ProcessEvent(event);
    }
    static long Selection(JPStampingControls& controls, const wchar_t* key)
    {
        return controls.GetUIBaseFromKeyword(key)->GetUISelection();
    }
    static bool IsEnabled(JPStampingControls& controls, int id)
    {
        wxWindow* window = controls.FindWindow(id);
        // An id without a window counts as not enabled.
        return window != nullptr && window->IsEnabled();
    }
    // Adds a watermark through the dialog with the text; the dialog's result.
    static void Add(JPStampingControls& controls, const wxString& text, int result = wxID_OK)
    {
        // The lambda may capture by reference because the dialog is opened and answered before
        // this statement ends. The text is entered even when the result is Cancel, so a cancelled
        // add has something to discard.
        wxTEST_DIALOG(controls.AddWatermark(), ExpectWatermarkDialog([&](JPDlgWatermark& dialog) {
                          Enter(dialog, L"Text", text);
                          return result;
                      }));
    }
    std::vector<CStdStr<wchar_t>> ListKeys() const
    {
        // In list order with None's key first, so ListKeys()[2] belongs to the second watermark.
        std::vector<CStdStr<wchar_t>> keys;
        Model().GetControlOptionKeys(ListKey, keys);
        return keys;
    }
};

} // namespace

TEST_F(StampingPanel, NoneDisablesEditDeleteAndTheBoxesAndShowsAnEmptyPage)
{
    OpenDevice("watermark-grey.pdd");
    JPStampingControls& controls = Controls(Build());
    // Selection 0 is None: there is nothing to edit or delete, but New has to stay usable.
    EXPECT_EQ(controls.GetWatermarkSelection(), 0);
    EXPECT_TRUE(IsEnabled(controls, controls.GetNewId()));
    EXPECT_FALSE(IsEnabled(controls, controls.GetEditId()));
    EXPECT_FALSE(IsEnabled(controls, controls.GetDeleteId()));
    EXPECT_FALSE(controls.GetUIBaseFromKeyword(FirstPageOnlyKey)->IsEnabled());
    EXPECT_FALSE(controls.GetUIBaseFromKeyword(TransparentKey)->IsEnabled());
    EXPECT_EQ(controls.GetPreview()->m_pWatermark, nullptr);
    // The buttons read Edit, New, Delete from left to right.
    EXPECT_LT(controls.FindWindow(controls.GetEditId())->GetPosition().x,
              controls.FindWindow(controls.GetNewId())->GetPosition().x);
    EXPECT_LT(controls.FindWindow(controls.GetNewId())->GetPosition().x,
              controls.FindWindow(controls.GetDeleteId())->GetPosition().x);
}

TEST_F(StampingPanel, ANewWatermarkTakesTheBoxesFlagsAndBecomesTheSelectedLastEntry)
{
    OpenDevice("watermark-grey.pdd");
    JPStampingControls& controls = Controls(Build());
    // Ticks the box without an event while None is selected, so no watermark is there to take the
    // flag; the next added ones must read it from the box.
    controls.GetUIBaseFromKeyword(TransparentKey)->SetUISelection(1L);
    Add(controls, "DRAFT");
    Add(controls, "COPY");
    const QnWatermark* copy = Model().GetWatermark(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetText(), L"COPY");
    EXPECT_TRUE(copy->IsTransparent());
    EXPECT_FALSE(copy->IsFirstPageOnly());
    EXPECT_EQ(controls.GetWatermarkSelection(), 2);
    // The model holds the option's key, while the controls count by index; both must point at the
    // second watermark.
    EXPECT_EQ(Current(ListKey), ListKeys()[2]);
    EXPECT_EQ(Selection(controls, TransparentKey), 1);
    EXPECT_TRUE(controls.GetUIBaseFromKeyword(TransparentKey)->IsEnabled());
    EXPECT_TRUE(IsEnabled(controls, controls.GetEditId()));
    EXPECT_EQ(controls.GetPreview()->m_pWatermark, copy);
}

TEST_F(StampingPanel, CancelInAddOrEditLeavesEverythingAsItWas)
{
    OpenDevice();
    JPStampingControls& controls = Controls(Build());
    Add(controls, "DRAFT");
    QnWatermark* draft = Model().GetWatermark(1);
    // Changed directly in the model, so the settings text taken below describes more than the
    // dialog's result.
    draft->SetAngle(20);
    draft->SetXPos(300);
    const CStdStr<wchar_t> settings = draft->GetSettings();

    Add(controls, "COPY", wxID_CANCEL);
    EXPECT_EQ(Model().GetWatermark(2), nullptr);
    // None and DRAFT: the cancelled COPY left no entry behind.
    EXPECT_EQ(ListKeys().size(), 2u);
    EXPECT_EQ(controls.GetWatermarkSelection(), 1);

    // Changes four fields before cancelling, so a field written to the watermark before OK would
    // show up in the settings compared below.
    wxTEST_DIALOG(controls.EditWatermark(), ExpectWatermarkDialog([](JPDlgWatermark& dialog) {
                      Enter(dialog, L"Text", "SECRET");
                      Enter(dialog, L"FontAngle", "-60");
                      Enter(dialog, L"FontSize", "20");
                      Pick(dialog, L"Position", 0);
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(draft->GetSettings(), settings);
    wxString shown;
    controls.GetUIBaseFromKeyword(ListKey)->GetUISelection(shown);
    EXPECT_EQ(shown, "DRAFT");
}

TEST_F(StampingPanel, OKInEditRenamesTheEntryWhichStaysSelectableForTheJobs)
{
    OpenDevice();
    JPStampingControls& controls = Controls(Build());
    Add(controls, "DRAFT");
    Add(controls, "COPY");
    // Adding COPY selected it, so DRAFT has to be picked first or the edit would rename the wrong
    // one.
    Choose(controls, ListKey, 1);
    wxTEST_DIALOG(controls.EditWatermark(), ExpectWatermarkDialog([](JPDlgWatermark& dialog) {
                      Enter(dialog, L"Text", "FINAL");
                      return wxID_OK;
                  }));
    wxString shown;
    controls.GetUIBaseFromKeyword(ListKey)->GetUISelection(shown);
    EXPECT_EQ(shown, "FINAL");
    EXPECT_EQ(controls.GetWatermarkSelection(), 1);
    // Picking the renamed entry again gives the jobs that watermark.
    Choose(controls, ListKey, 2);
    // Entry 2 was picked in between, so this is a real change of selection that has to find the
    // renamed entry's key.
    Choose(controls, ListKey, 1);
    EXPECT_EQ(Current(ListKey), ListKeys()[1]);
    EXPECT_EQ(controls.GetWatermarkSelection(), 1);
}

TEST_F(StampingPanel, DeletingAsksWithTheTextAndGivesTheJobsNone)
{
    OpenDevice();
    JPStampingControls& controls = Controls(Build());
    Add(controls, "DRAFT");
    Add(controls, "COPY");
    ShownMessage shown;
    // Answering No must keep COPY, which is selected because it was added last; its text is the
    // question.
    wxTEST_DIALOG(controls.DeleteWatermark(), ExpectMessage(shown, wxID_NO));
    EXPECT_EQ(shown.message, "COPY");
    EXPECT_EQ(shown.caption, "Delete Watermark");
    EXPECT_NE(Model().GetWatermark(2), nullptr);

    wxTEST_DIALOG(controls.DeleteWatermark(), ExpectMessage(shown, wxID_YES));
    EXPECT_EQ(Model().GetWatermark(2), nullptr);
    // After the deletion the selection falls back to None, not to the remaining DRAFT, and the
    // model and the job both hold 0.
    EXPECT_EQ(controls.GetWatermarkSelection(), 0);
    EXPECT_EQ(Current(ListKey), L"0");
    EXPECT_EQ(JobValue(0, ListKey), L"0");
    EXPECT_FALSE(IsEnabled(controls, controls.GetDeleteId()));
    EXPECT_EQ(controls.GetPreview()->m_pWatermark, nullptr);

    // A watermark added after a deletion gets a key no other one has.
    Add(controls, "NEW");
    const std::vector<CStdStr<wchar_t>> keys = ListKeys();
    // None, DRAFT and NEW. If NEW shared DRAFT's key, choosing one could give the jobs the other.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_NE(keys[2], keys[1]);
    EXPECT_EQ(Current(ListKey), keys[2]);
}

TEST_F(StampingPanel, TwoWatermarksOfOneTextGiveTheJobsTheOneChosen)
{
    OpenDevice();
    JPStampingControls& controls = Controls(Build());
    Add(controls, "Draft");
    Add(controls, "Draft");
    // With equal texts, the angles and the position are what make the two settings differ, so the
    // comparisons can tell which watermark was used.
    Model().GetWatermark(1)->SetAngle(20);
    Model().GetWatermark(2)->SetAngle(-45);
    Model().GetWatermark(2)->SetXPos(300);
    const CStdStr<wchar_t> second = Model().GetWatermark(2)->GetSettings();
    ASSERT_NE(Model().GetWatermark(1)->GetSettings(), second);

    // Ends on the second on purpose: the refresh after the loop must keep 2, where a lookup by
    // text would stop at the first Draft.
    for (const long chosen : {1L, 2L}) {
        SCOPED_TRACE(chosen);
        Choose(controls, ListKey, chosen);
        EXPECT_EQ(Current(ListKey), ListKeys()[static_cast<std::size_t>(chosen)]);
        EXPECT_EQ(JobValue(0, ListKey), std::to_wstring(chosen));
        EXPECT_EQ(controls.GetPreview()->m_pWatermark, Model().GetWatermark(chosen));
    }
    // The jobs' number names the second's settings, and a refresh shows that one chosen.
    EXPECT_EQ(Model().GetWatermark(std::stoi(JobValue(0, ListKey)))->GetSettings(), second);
    controls.UpdateUIs();
    EXPECT_EQ(controls.GetWatermarkSelection(), 2);
    EXPECT_EQ(controls.GetPreview()->m_pWatermark, Model().GetWatermark(2));
}

TEST_F(StampingPanel, TheBoxesShowAndSetTheSelectedWatermarksFlags)
{
    OpenDevice();
    JPStampingControls& controls = Controls(Build());
    Add(controls, "DRAFT");
    Add(controls, "COPY");
    // COPY, the last added, is selected, so the click must reach watermark 2 and leave watermark 1
    // alone.
    Choose(controls, FirstPageOnlyKey, 1);
    EXPECT_TRUE(Model().GetWatermark(2)->IsFirstPageOnly());
    // Switching loads the box from DRAFT's flag. The box goes from 1 to 0, and neither watermark
    // may be changed by that.
    Choose(controls, ListKey, 1);
    EXPECT_EQ(Selection(controls, FirstPageOnlyKey), 0);
    EXPECT_FALSE(Model().GetWatermark(1)->IsFirstPageOnly());
    Choose(controls, ListKey, 2);
    EXPECT_EQ(Selection(controls, FirstPageOnlyKey), 1);
    // The preview's tooltip lists the watermark's settings in order.
    const wxString tip(controls.GetPreview()->GetTooltipText());
    const size_t font = tip.find("Font");
    const size_t angle = tip.find("Angle");
    const size_t red = tip.find("Red");
    const size_t position = tip.find("Position");
    // Checking the last word is enough: npos is the largest size_t, so a missing earlier word
    // would fail one of the comparisons that follow.
    ASSERT_NE(position, wxString::npos) << tip;
    EXPECT_LT(font, angle);
    EXPECT_LT(angle, red);
    EXPECT_LT(red, position);
    EXPECT_NE(tip.find("Automatically center"), wxString::npos) << tip;
}

TEST_F(StampingPanel, AStampingGroupWithOtherOptionsShowsTheWatermarksAsItsSubGroup)
{
    OpenDevice("watermark-subgroup.ppd");
    JPStampingPanel& panel = Build();
    JPGroupControlBase* controls = panel.GetControlContainer();
    // Here the container holds the other options itself, and the stamping controls sit one level
    // below it.
    EXPECT_EQ(dynamic_cast<JPStampingControls*>(controls), nullptr);
    ASSERT_EQ(controls->GetSubGroups().size(), 1u);
    auto* watermarks = dynamic_cast<JPStampingControls*>(controls->GetSubGroups()[0]);
    ASSERT_NE(watermarks, nullptr);
    EXPECT_NE(watermarks->GetUIBaseFromKeyword(ListKey), nullptr);
    EXPECT_NE(controls->GetUIBaseFromKeyword(L"*QnStampDate"), nullptr);

    // Watermark options outside any sub-group: the stamping controls are the container.
    OpenDevice();
    // Cleared before Build, since the panel arranges its controls while it is being created.
    for (const wchar_t* key : {ListKey, FirstPageOnlyKey})
        Model().FindQnControlFromKeyword(key)->SetSubGroupKeyword(L"");
    JPStampingPanel& direct = Build();
    auto* own = dynamic_cast<JPStampingControls*>(direct.GetControlContainer());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->GetUIBaseFromKeyword(ListKey), nullptr);
    EXPECT_EQ(own->GetWatermarkSelection(), 0);
}

TEST_F(StampingPanel, ThePreviewFitsALandscapePapersWidthAndAPortraitPaperInsideItsBox)
{
    OpenDevice();
    JPStampingPanel& panel = Build();
    JPStampingControls& controls = Controls(panel);
    // The height follows from the width: 256 * 1728 / 1224 = 361.4, cut to 361.
    JPWMPreview* preview = controls.GetPreview();
    // 256 pixels wide with the proportions of the largest custom page (1224 x 1728 points).
    EXPECT_EQ(preview->GetSize(), wxSize(256, 361));
    // The letter page, fitted to the height, would stick out at the sides: it fits the width.
    const wxSize portrait = preview->GetBitmapSize();
    // The margins leave 248 x 355 pixels. A letter page 355 high would be about 274 wide, so it is
    // drawn 248 wide and about 321 high.
    EXPECT_LE(portrait.y, preview->GetSize().y - 6);
    EXPECT_EQ(portrait.x, preview->GetSize().x - 8);
    EXPECT_GT(portrait.y, portrait.x);
    ASSERT_GE(Model().SetControlSetting(L"*PageSize", L"LedgerWide"), 0);
    controls.UpdateUIs();
    // The wide paper fills the same 248 pixels, and its height is now the smaller side.
    EXPECT_EQ(preview->GetBitmapSize().x, preview->GetSize().x - 8);
    EXPECT_LT(preview->GetBitmapSize().y, preview->GetBitmapSize().x);

    Add(controls, "CONFIDENTIAL");
    // Set past the controls, so they have to be refreshed before the picture shows the new angle.
    Model().GetWatermark(1)->SetAngle(30);
    controls.UpdateWatermarkUIs();
    // The sub-group opened as its header's click opens it.
    if (!controls.IsOpen()) {
        wxMouseEvent click(wxEVT_LEFT_UP);
        // The event names the sub-group's header as its source but goes to the container, which
        // handles the clicks on its sub-groups' headers.
        click.SetEventObject(controls.GetSubHeader());
        panel.GetControlContainer()->OnLButtonUp(click);
    }
    // A larger frame for the screenshot. The panel is sized and laid out by hand, and the events
    // are handled before the picture is taken.
    Frame().SetClientSize(720, 520);
    panel.SetSize(Frame().GetClientSize());
    panel.Layout();
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(panel, "stamping-panel"));
}

TEST_F(StampingPanel, AFlagTheModelRefusesShowsTheModelsValue)
{
    OpenDevice();
    JPStampingControls& controls = Controls(Build());
    Add(controls, "DRAFT");
    // Set on the watermark itself before the constraint exists, so the watermark says true while
    // the model's option is still to be updated.
    Model().GetWatermark(1)->SetFirstPageOnly(true);
    ASSERT_GE(Model().SetControlSetting(L"*PageSize", L"LedgerWide"), 0);
    // On LedgerWide the model now refuses True for the first-page option. The rule works in one
    // direction and is not solved automatically, so the paper stays and the flag has to give way.
    ASSERT_GE(Model().AddConstraint({L"*PageSize", L"LedgerWide"}, {FirstPageOnlyKey, L"True"},
                                    /*bothWays=*/false, /*autoSolved=*/false),
              0);
    // The refresh meets the refusal: the option stays False, and the box must show that and not
    // the watermark's own true.
    controls.UpdateWatermarkUIs();
    EXPECT_EQ(Current(FirstPageOnlyKey), L"False");
    EXPECT_EQ(Selection(controls, FirstPageOnlyKey), 0);
}
