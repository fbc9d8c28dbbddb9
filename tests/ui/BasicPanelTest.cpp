// The basic panel and its Customize Basic dialog in the job-properties window over
// tests/fixtures/ui/basic-panel.ppd.
#include "JobWindow.h"
#include "Screenshot.h"

#include "BasicViewLists.h"
#include "JPBasicControls.h"
#include "JPBasicPanel.h"
#include "JPDlgBasicView.h"
#include "JPGroupPanelHeader.h"
#include "JPUIJobOverview.h"
#include "JPUIJobViewPanel2.h"

#include "CNVerticalHeaderCtrl.h"
#include "JPResourceManager.h"

#include <wx/ffile.h>
#include <wx/listbox.h>

namespace {

using Keys = std::vector<CStdStr<wchar_t>>;

// Answers the Customize Basic dialog with what `act` returns, after `act` used it.
class Customised : public wxExpectModalBase<JPDlgBasicView, Customised>
{
public:
    explicit Customised(std::function<int(JPDlgBasicView&)> act) : m_act(std::move(act)) {}

protected:
    // The wxWidgets test hook calls this in place of the dialog's modal loop, and the returned
    // number becomes the result of ShowModal.
    int OnInvoked(JPDlgBasicView* dialog) const override { return m_act(*dialog); }

private:
    std::function<int(JPDlgBasicView&)> m_act;
};

// Fixture that opens the window with a chosen model, scope and stored key list. Its helpers turn
// panels, lists and controls into plain vectors and strings, so that the tests compare whole lists
// at once and a failure prints both sides.
class BasicPanel : public JobWindowTest
{
protected:
    // With `stored` empty the panel falls back to the default list of the model. Scope 3 is the
    // driver's window, which has no basic panel.
    JPFrame& Open(const wchar_t* device = L"basic-panel.ppd", JPUIScope scope = 1,
                  const Keys& stored = {})
    {
        // Each job carries its page size, which the server's defaults leave out.
        std::vector<HostJob> jobs = ThreeJobs();
        // Taken by reference, so the attribute lands in the jobs that Begin receives and not in a
        // copy.
        for (HostJob& job : jobs)
            job.attributes.emplace_back(L"PageSize", L"A4");
        Begin(jobs, scope == 3 ? L"Driver" : L"KRD", UIFixture(wxString(device).ToStdString()));
        // The key list is put into the configuration from the callback that Build takes, as the
        // panel builds its controls from that list; set after Build, it would leave the first
        // controls as they are.
        JPFrame& frame = Build(scope, [&](JPUISession&) {
            GetJPUIConfig(m_id)->m_vecBasicKeys = stored;
            GetJPUIConfig(m_id)->m_nActivePanel = 0;
        });
        return frame;
    }
    // Gives null when the window has no basic panel; the driver's window is tested by that, and
    // the tests that dereference the result open a window that has one.
    static JPBasicPanel* Basic(JPFrame& frame)
    {
        for (JPGroupPanelBase* panel : frame.GetGroupContainer()->GetGroupPanels()) {
            if (auto* basic = dynamic_cast<JPBasicPanel*>(panel))
                return basic;
        }
        return nullptr;
    }
    // A key that stands twice in the panel comes back twice, in the order of the controls.
    static Keys ControlKeys(JPBasicPanel& panel)
    {
        Keys keys;
        panel.GetControlContainer()->GetUIControlKeys(keys, false);
        return keys;
    }
    // The children come in the order they were added to the header, and what is not a button is
    // passed over, so the index counts buttons alone.
    static std::vector<wxButton*> HeaderButtons(const JPGroupPanelBase& panel)
    {
        std::vector<wxButton*> buttons;
        for (wxWindow* child : panel.GetHeader()->GetChildren()) {
            if (auto* button = dynamic_cast<wxButton*>(child))
                buttons.push_back(button);
        }
        return buttons;
    }
    // The shown rows of the dialog's current list.
    static std::vector<wxString> CurrentRows(const JPDlgBasicView& dialog)
    {
        std::vector<wxString> rows;
        for (const wxString& row : dialog.GetCurrentList()->GetStrings())
            rows.push_back(row);
        return rows;
    }
    // Each group of the available list as its title followed by its keys.
    static std::vector<Keys> AvailableRows(const std::vector<CNHeader>& groups)
    {
        // A group without keys still gives a row, holding just its title, as {"Layout"} does in
        // the dialog test.
        std::vector<Keys> rows;
        for (const CNHeader& group : groups) {
            rows.push_back({group.m_header.value});
            for (const KeyValue& row : group.m_subHeaders)
                rows.back().push_back(row.key);
        }
        return rows;
    }
    // Replaces the selection instead of adding to it; an empty `rows` leaves nothing selected.
    static void SelectCurrent(JPDlgBasicView& dialog, const std::vector<int>& rows)
    {
        dialog.GetCurrentList()->DeselectAll();
        for (int row : rows)
            dialog.GetCurrentList()->SetSelection(row);
        // Selecting from code sends no list box event, so the button states have to be refreshed
        // by hand.
        dialog.UpdateButtons();
    }
    // Selects the available row of the key as a click would.
    static void SelectAvailable(JPDlgBasicView& dialog, const std::wstring& key)
    {
        CNVerticalHeaderCtrl& list = *dialog.GetAvailableList();
        // Counts header rows and key rows together, in the order they are listed. With the groups
        // of basic-panel.ppd, Job Info is 0, its key 1, Media 2, *QnTray 3, Layout 4, Color 5,
        // *QnColorModel 6, Finishing 7, and *QnStaple is 8.
        int fullRow = 0;
        for (const CNHeader& group : list.m_headers) {
            ++fullRow; // the header row
            for (const KeyValue& row : group.m_subHeaders) {
                if (row.key == key) {
                    // The count covers the full list, while the control selects by its own flat
                    // index, so the number is converted first.
                    list.SetSelection(list.ConvertFlatIndex(fullRow), true);
                    dialog.UpdateButtons();
                    return;
                }
                ++fullRow;
            }
        }
        // Reached when no group holds the key. It marks the test as failed but does not stop it,
        // and the selection stays as it was.
        ADD_FAILURE() << "no available row of the key";
    }
    static bool IsEnabled(JPDlgBasicView& dialog, int id) { return dialog.FindWindow(id)->IsEnabled(); }
    // Reads the value the model holds, whereas Shown reads what one control displays; comparing
    // the two tells whether the control follows the model.
    CStdStr<wchar_t> Current(const wchar_t* key) const
    {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    }
    static CStdStr<wchar_t> Shown(JPUIBase& control)
    {
        CStdStr<wchar_t> value;
        control.GetControlSetting(value);
        return value;
    }
};

} // namespace

TEST_F(BasicPanel, ShowsTheShortcutKeysInFileOrderAsControlsBesideTheirHomeControls)
{
    JPFrame& frame = Open();
    JPBasicPanel* panel = Basic(frame);
    ASSERT_NE(panel, nullptr);
    // The basic panel comes first, which is why index 0 selects it in the calls of
    // SelectGroupPanel.
    EXPECT_EQ(frame.GetGroupContainer()->GetGroupPanels().front(), panel);
    ASSERT_NE(dynamic_cast<JPBasicControls*>(panel->GetControlContainer()), nullptr);
    EXPECT_EQ(ControlKeys(*panel),
              (Keys{L"*MediaType", L"*num copies", L"*PageSize", L"*QnRIPBooklet", L"*Duplex"}));
    for (const CStdStr<wchar_t>& key : ControlKeys(*panel)) {
        SCOPED_TRACE(wxString(key));
        JPUIBase* own = panel->GetControlContainer()->GetUIBaseFromKeyword(key);
        ASSERT_NE(own, nullptr);
        // The lookup through the window gives the home control and the lookup through the
        // container gives the panel's own, so one key has two separate controls.
        EXPECT_NE(own, frame.GetUIBaseFromKeyword(key));
        EXPECT_EQ(Shown(*own), Current(key.c_str()));
    }
    frame.SelectGroupPanel(0);
    // Lets the pending layout and paint events run, so the picture shows the selected panel.
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(frame, "basic-panel"));
}

TEST_F(BasicPanel, IsEmptyWithoutShortcutLinesAndAbsentFromTheDriversWindow)
{
    JPFrame& frame = Open(L"feature-panels.ppd");
    ASSERT_NE(Basic(frame), nullptr);
    EXPECT_EQ(ControlKeys(*Basic(frame)), Keys{});
    // Ends the first window and prepares the fixture anew within one test. The framework calls the
    // pair just once around the body, so both are called here, in this order, to keep them
    // balanced.
    TearDown();
    SetUp();
    EXPECT_EQ(Basic(Open(L"basic-panel.ppd", 3)), nullptr);
}

// Of the five stored entries the empty one, the unknown option and the unreadable one give no
// control, while the repeated media type is not reduced to one.
TEST_F(BasicPanel, AStoredKeyTwiceGivesTwoControlsBothRefreshedAndGarbageIsSkipped)
{
    JPFrame& frame = Open(L"basic-panel.ppd", 1,
                          {L"", L"*QnNoSuchOption", L"garbage \x1f", L"*MediaType", L"*MediaType"});
    JPBasicPanel& panel = *Basic(frame);
    EXPECT_EQ(ControlKeys(panel), (Keys{L"*MediaType", L"*MediaType"}));
    // The home panel is found by its group name. A negative index would become a huge number in
    // the cast, and at() would throw instead of reading outside the list.
    JPGroupControlBase& home = *frame.GetGroupContainer()->GetGroupPanels().at(
        static_cast<std::size_t>(frame.GetGroupContainer()->GetGroupIndex(L"FPMedia")))
                                    ->GetControlContainer();
    // Changed through the home control, so the two basic controls can learn the value only by
    // being refreshed.
    ASSERT_TRUE(home.SetControlSetting(home.GetUIBaseFromKeyword(L"*MediaType"), L"Gloss"));
    PumpEvents();
    // Taken by position, since both controls have the same key and a lookup by key could not tell
    // them apart.
    for (int i = 0; i < 2; ++i) {
        auto* control = dynamic_cast<JPUIBase*>(panel.GetControlContainer()->GetUI(i, false));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(Shown(*control), L"Gloss") << "control " << i;
    }
}

TEST_F(BasicPanel, AControlIsEnabledExactlyWhenItsHomeControlIsAtTheNextUpdate)
{
    JPFrame& frame = Open();
    JPGroupControlBase& basic = *Basic(frame)->GetControlContainer();
    JPUIBase* own = basic.GetUIBaseFromKeyword(L"*Duplex");
    JPUIBase* home = frame.GetUIBaseFromKeyword(L"*Duplex");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(home, nullptr);
    // Acts on the home control alone; the basic panel copies the state when UpdateUIs runs, not at
    // the moment of the change.
    home->EnableUI(false);
    EXPECT_TRUE(own->IsEnabled()) << "nothing copies the state before the update";
    basic.UpdateUIs();
    EXPECT_FALSE(own->IsEnabled());
    home->EnableUI(true);
    basic.UpdateUIs();
    EXPECT_TRUE(own->IsEnabled());
    // A constraint of the model disables the home control; the basic control follows.
    ASSERT_EQ(Model().SetControlEnabled(L"*Duplex", false), 0);
    // Two steps in this order: EnableUIs brings the model's state to the home controls, then
    // UpdateUIs copies it from them to the basic panel. The other way round, the basic control
    // would copy the state from before the constraint.
    frame.GetGroupContainer()->EnableUIs();
    basic.UpdateUIs();
    EXPECT_FALSE(home->IsEnabled());
    EXPECT_FALSE(own->IsEnabled());
}

TEST_F(BasicPanel, TheHeaderHasCustomizeThenResetAndResetWorksByItsLabel)
{
    JPFrame& frame = Open();
    JPBasicPanel& panel = *Basic(frame);
    const std::vector<wxButton*> buttons = HeaderButtons(panel);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->GetLabelText(), "Customize...");
    EXPECT_EQ(buttons[1]->GetLabelText(), "Reset");
    JPGroupControlBase& basic = *panel.GetControlContainer();
    // Set through the panel's own control, and checked in the model, so the change is seen to
    // travel from the basic panel outwards before Reset undoes it.
    ASSERT_TRUE(basic.SetControlSetting(basic.GetUIBaseFromKeyword(L"*MediaType"), L"Gloss"));
    EXPECT_EQ(Current(L"*MediaType"), L"Gloss");
    // A click goes to the panel with the label only; no dialog opens for Reset.
    ClickButton(*panel.GetHeader(), buttons[1]->GetId());
    EXPECT_EQ(Current(L"*MediaType"), L"Plain");
}

TEST_F(BasicPanel, CustomizedKeysRebuildThePanelInOrderAndReachUIConfigXml)
{
    JPFrame& frame = Open();
    frame.SelectGroupPanel(0);
    JPBasicPanel& panel = *Basic(frame);
    JPGroupControlBase* before = panel.GetControlContainer();
    // Copied now, as the container is gone once the dialog has been confirmed and could not be
    // asked for its place.
    const wxRect place = before->GetRect();
    // The job overview lets go of the old container before the container is destroyed.
    auto& overview = *frame.GetJobOverview()->GetSettingsView();
    ASSERT_EQ(overview.GetCurrentContainer(), before);
    bool heldWhenDestroyed = false;
    before->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        // Destroy events of child windows travel up to their parents, so this handler also hears
        // of the controls inside. The check picks the container's own event.
        if (event.GetEventObject() == before)
            heldWhenDestroyed = overview.GetCurrentContainer() == before;
        // Passes the event on to the other handlers of the window's destruction.
        event.Skip();
    });
    JPGroupControlBase& finishing = *frame.GetGroupContainer()->GetGroupPanels().at(
        static_cast<std::size_t>(frame.GetGroupContainer()->GetGroupIndex(L"FPFinishing")))
                                         ->GetControlContainer();
    // Gives the staple option a value before it has a control in the basic panel, so that the
    // control made later must pick up the value that is already set.
    ASSERT_TRUE(finishing.SetControlSetting(finishing.GetUIBaseFromKeyword(L"*QnStaple"), L"One"));
    // Lives outside the callback so that the dialog's result can be checked after the dialog has
    // closed.
    int code = 0;
    // Runs the command and expects it to open this dialog; the test fails if the dialog does not
    // appear.
    wxTEST_DIALOG(
        panel.OnButtonCommand(JPBasicPanel::CustomizeLabel()),
        Customised([&](JPDlgBasicView& dialog) {
            // Current: media type, copies, page size, booklet, two-sided. The page size goes
            // up two rows, the staple option is added at the end.
            SelectCurrent(dialog, {2});
            // The selection moves with the row, so the second call takes the same key on: the page
            // size goes from row 2 to 1 and then to 0.
            dialog.MoveUp();
            dialog.MoveUp();
            SelectAvailable(dialog, L"*QnStaple");
            dialog.AddTo();
            // Confirm stores the list and gives the code that the callback returns as the dialog's
            // result, so the panel reacts as if OK had been clicked.
            code = dialog.Confirm();
            return code;
        }));
    EXPECT_EQ(code, JPDlgBasicView::IdStored);
    // The dialog ends with page size, media type, copies, booklet, two-sided, staple. Saving drops
    // the booklet, which is not customisable, and five keys remain.
    const Keys stored = {L"*PageSize", L"*MediaType", L"*num copies", L"*Duplex", L"*QnStaple"};
    EXPECT_EQ(GetJPUIConfig(m_id)->m_vecBasicKeys, stored) << "the booklet key is left out";
    // From here on `before` serves as an address to compare with and must not be dereferenced.
    JPGroupControlBase* after = panel.GetControlContainer();
    EXPECT_NE(after, before);
    EXPECT_FALSE(heldWhenDestroyed);
    // The new container is laid out in the old one's place.
    EXPECT_TRUE(after->IsShown());
    EXPECT_EQ(after->GetRect(), place);
    EXPECT_EQ(ControlKeys(panel), stored);
    JPUIBase* staple = after->GetUIBaseFromKeyword(L"*QnStaple");
    EXPECT_EQ(Shown(*staple), L"One");
    EXPECT_TRUE(staple->IsEnabled());
    EXPECT_EQ(staple->IsEnabled(), frame.GetUIBaseFromKeyword(L"*QnStaple")->IsEnabled());
    // The overview has to move on to the new container, as the one it held no longer exists.
    EXPECT_EQ(frame.GetJobOverview()->GetSettingsView()->GetCurrentContainer(), after);
    // Ids of the rebuilt controls come from the window's source, the dialogs' source is back.
    EXPECT_LT(after->GetUIBaseFromKeyword(L"*QnStaple")->GetUIId(),
              JPResourceManager::DialogIdBase);
    EXPECT_GE(Session().GetResources().GetNewId(), JPResourceManager::DialogIdBase);

    Session().SaveUIConfig();
    // Read into a fresh object from the saved file, so a match shows what was written and not what
    // is still in memory.
    JPUIConfig read;
    read.LoadUIConfig(m_id, Session().GetResources().GetUIConfigFileName());
    EXPECT_EQ(read.m_vecBasicKeys, stored);
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(frame, "basic-panel-customised"));
}

TEST_F(BasicPanel, TheDialogListsTheCustomisableKeysAndMirrorsEveryChange)
{
    JPFrame& frame = Open();
    // Built directly and shown without a modal loop, so the test can act and check in turn while
    // the dialog stays open.
    JPDlgBasicView dialog(m_id, Basic(frame));
    dialog.Show();
    PumpEvents();
    EXPECT_EQ(dialog.GetTitle(), "Customize Basic");
    // The basic and summary panels give no group; image shift, booklet, expert colour and
    // split-to-record keys stay out; the booklet key of the default list still shows on the right.
    const std::vector<Keys> available = {{L"Job Info", L"*QnNotes1"},
                                         {L"Media", L"*QnTray"},
                                         {L"Layout"},
                                         {L"Color", L"*QnColorModel"},
                                         {L"Finishing", L"*QnStaple"},
                                         {L"Variable Data", L"*QnVDPRecords"}};
    // Layout has a title and no keys: a group is listed even when nothing in it can be added.
    EXPECT_EQ(AvailableRows(dialog.GetAvailableList()->m_headers), available);
    EXPECT_EQ(CurrentRows(dialog), (std::vector<wxString>{"Media Type", "Copies", "Page Size",
                                                          "Booklet", "Two-Sided"}));
    // Nothing is selected yet, and adding and removing need a selection in their own list.
    EXPECT_FALSE(IsEnabled(dialog, dialog.GetAddId()));
    EXPECT_FALSE(IsEnabled(dialog, dialog.GetRemoveId()));

    SelectCurrent(dialog, {0, 1, 2, 3, 4});
    EXPECT_TRUE(IsEnabled(dialog, dialog.GetRemoveId()));
    EXPECT_FALSE(IsEnabled(dialog, dialog.GetMoveUpId())) << "every row is selected";
    EXPECT_FALSE(IsEnabled(dialog, dialog.GetMoveDownId()));

    // Copies and Booklet, rows 1 and 3, are gathered below the row that follows the lower of them,
    // Two-Sided in row 4, and so end as rows 3 and 4.
    SelectCurrent(dialog, {1, 3});
    ASSERT_TRUE(IsEnabled(dialog, dialog.GetMoveDownId()));
    ClickButton(dialog, dialog.GetMoveDownId());
    EXPECT_EQ(CurrentRows(dialog), (std::vector<wxString>{"Media Type", "Page Size", "Two-Sided",
                                                          "Copies", "Booklet"}));
    // The moved rows must still be selected in the widget, so that another click moves the same
    // ones further.
    wxArrayInt selected;
    dialog.GetCurrentList()->GetSelections(selected);
    EXPECT_EQ(std::vector<int>(selected.begin(), selected.end()), (std::vector<int>{3, 4}));

    // Takes out Media Type and Booklet, which now stand at the two ends of the list.
    SelectCurrent(dialog, {0, 4});
    ClickButton(dialog, dialog.GetRemoveId());
    EXPECT_EQ(CurrentRows(dialog), (std::vector<wxString>{"Page Size", "Two-Sided", "Copies"}));
    std::vector<Keys> afterRemove = available;
    // Index 1 is the Media group. The key is expected after *QnTray and not in the place the model
    // would give it.
    afterRemove[1].push_back(L"*MediaType"); // at the end of its group; the booklet is gone
    EXPECT_EQ(AvailableRows(dialog.GetAvailableList()->m_headers), afterRemove);
    // The control keeps its own copy of the rows beside the dialog's list rules; the two must
    // agree after each change.
    EXPECT_EQ(AvailableRows(dialog.GetAvailableList()->m_headers),
              AvailableRows(dialog.GetLists().Available()));
    EXPECT_TRUE(SaveScreenshot(dialog, "customize-basic-dialog"));
    dialog.Hide();
}

TEST_F(BasicPanel, CancelAndAnUnchangedOKStoreNothingAndTheDefaultsAreStoredWhenTheyDiffer)
{
    JPFrame& frame = Open();
    JPBasicPanel& panel = *Basic(frame);
    {
        JPDlgBasicView dialog(m_id, &panel);
        // The callback works on the dialog while it is modal, and its last click, Cancel or OK,
        // ends the loop with the result.
        const int result = RunModal(dialog, [&] {
            SelectCurrent(dialog, {0});
            ClickButton(dialog, dialog.GetRemoveId());
            SelectCurrent(dialog, {1});
            ClickButton(dialog, dialog.GetMoveUpId());
            ClickButton(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(result, JPDlgBasicView::IdUnchanged);
        EXPECT_EQ(GetJPUIConfig(m_id)->m_vecBasicKeys, Keys{});
    }
    {
        JPDlgBasicView dialog(m_id, &panel);
        // OK without a change must not write the default list into the configuration: the stored
        // list stays empty, which stands for the defaults.
        const int result = RunModal(dialog, [&] { ClickButton(dialog, wxID_OK); });
        EXPECT_EQ(result, JPDlgBasicView::IdUnchanged);
        EXPECT_EQ(GetJPUIConfig(m_id)->m_vecBasicKeys, Keys{}) << "the panel keeps the defaults";
    }
    // A stored list that differs from the defaults, so that Defaults followed by OK counts as a
    // change and is saved.
    GetJPUIConfig(m_id)->m_vecBasicKeys = {L"*QnStaple"};
    {
        JPDlgBasicView dialog(m_id, &panel);
        const int result = RunModal(dialog, [&] {
            ClickButton(dialog, JPDlgBasicView::IdDefaults);
            ClickButton(dialog, wxID_OK);
        });
        EXPECT_EQ(result, JPDlgBasicView::IdStored);
        // Four of the five default keys: the booklet is shown in the dialog but is left out when
        // the list is saved.
        EXPECT_EQ(GetJPUIConfig(m_id)->m_vecBasicKeys,
                  (Keys{L"*MediaType", L"*num copies", L"*PageSize", L"*Duplex"}));
    }
}
