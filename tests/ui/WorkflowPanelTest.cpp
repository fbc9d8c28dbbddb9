// The workflow panel over tests/fixtures/ui/workflow-panel.ppd against the workflow stand-ins:
// the panel's layout and enabling rules, the list fetch, editing through the editor, and the
// job's workflow action on OK and Print, checked by the keys stored and the calls logged.
#include "WorkflowStandIn.h"

#include "EventPump.h"
#include "FileContents.h"
#include "GuiTest.h"
#include "JobWindow.h"
#include "ModalTesting.h"
#include "ModuleUISession.h"
#include "OptionItems.h"
#include "Screenshot.h"
#include "StringTables.h"

#include "JPUIBase.h"
#include "JPUIConfigFactory.h"
#include "JPWorkflowControls.h"
#include "JPWorkflowPanel.h"
#include "WorkflowExchangeFolder.h"

#include "JPCtrlData.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/statbox.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The log line of a login with the three login keys that Open stores. The password appears as the
// word given.
const std::string OpenCall =
    "open address=10.0.0.5 user=alice password=given language=english flags=0\n";

// The module's library folder for the whole process: the control data reads it once.
const std::string& LibraryDir()
{
    static const FolderInEnvironment folder("DECK_LIBRARY_DIR");
    return folder.Path();
}

// Each line gives a number, the folder, the name the server is asked for and the name shown in the
// list. Number 0 makes Flow B an entry without Edit.
const std::vector<std::string> ThreeWorkflows = {
    WorkflowLine(7, "Hot/A", "flowA", "Flow A"),
    WorkflowLine(0, "Hot/B", "flowB", "Flow B"),
    WorkflowLine(9, "Hot/C", "flowC", "Flow C"),
};

void Enter(JPWorkflowControls& controls)
{
    // The event goes straight to the handler and is processed before ProcessEvent returns, so a
    // fetch it starts is finished when Enter returns and no real pointer is needed.
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    enter.SetEventObject(&controls);
    controls.GetEventHandler()->ProcessEvent(enter);
}

void Choose(JPWorkflowControls& controls, const wxString& name)
{
    wxComboBox& combo = *controls.GetWorkflowCombo();
    const int index = combo.FindString(name, /*caseSensitive=*/true);
    // A failed ASSERT leaves this function but not the test that called it, so the test goes on
    // with the former selection.
    ASSERT_NE(index, wxNOT_FOUND) << name;
    // SetSelection sends no event of its own. The event below is what makes the panel act on the
    // new choice.
    combo.SetSelection(index);
    wxCommandEvent chosen(wxEVT_COMBOBOX, combo.GetId());
    chosen.SetEventObject(&combo);
    chosen.SetInt(index);
    controls.GetEventHandler()->ProcessEvent(chosen);
}

void Press(JPWorkflowControls& controls, JPUIBase* button)
{
    // Sent to the panel's handler rather than to the button, so it arrives even when the button is
    // disabled. The test of editing None relies on this.
    wxCommandEvent click(wxEVT_BUTTON, button->GetUIId());
    click.SetEventObject(button->FindWindow(button->GetUIId()));
    controls.GetEventHandler()->ProcessEvent(click);
}

std::vector<wxString> Entries(JPWorkflowControls& controls)
{
    std::vector<wxString> entries;
    for (const wxString& entry : controls.GetWorkflowCombo()->GetStrings())
        entries.push_back(entry);
    return entries;
}

bool IsEnabled(JPUIBase* item)
{
    // The item wraps a native control, which is looked up by the item's id. The state read is the
    // one the user sees.
    return item->FindWindow(item->GetUIId())->IsEnabled();
}

// An item whose value validates only when allowed.
class RefusingItem : public UIBase
{
public:
    explicit RefusingItem(wxWindow* parent) : UIBase(parent, "refusing") {}
    // The answer follows m_refusing, so a test can let the same item pass later without replacing
    // it.
    bool ValidateSetting(wxControl**) override { return !m_refusing; }
    bool m_refusing = true;
};

class WorkflowPanel : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_standIn = std::make_unique<WorkflowStandIn>(LibraryDir());
        m_standIn->WriteScenario(ThreeWorkflows);
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        m_session.reset();
        m_standIn.reset();
    }

    // A panel of a new session; `stored`: the job's workflow keys before the window opens.
    JPWorkflowControls& Open(JPUIScope scope = 1, int jobs = 1,
                             const std::map<std::wstring, std::wstring>& stored = {})
    {
        // Scope 3 opens the session as Driver and the others as KRD. The session is kept in a
        // member because the panel refers to it by its id.
        m_session = std::make_unique<ModuleUISession>(
            std::vector<std::wstring>{UIFixture("workflow-panel.ppd")}, scope,
            scope == 3 ? L"Driver" : L"KRD", jobs);
        Session().GetUIManager().CreateUIs(m_session->Id(), nullptr, nullptr, wxLANGUAGE_ENGLISH);
        // Selects jobs 0 to jobs - 1. With two jobs the list is 0, 1, which gives the several-jobs
        // state.
        std::vector<int32_t> selected;
        for (int32_t job = 0; job < jobs; ++job)
            selected.push_back(job);
        Model().SetJobSelected(selected);
        // The same values that OpenCall expects. They are written before the panel exists, so its
        // controls start with them.
        for (const auto& [key, value] :
             std::map<std::wstring, std::wstring>{{L"*QnUserName", L"alice"},
                                                  {L"*QnUserPassword", L"s3cret"},
                                                  {L"*QnIP", L"10.0.0.5"}})
            Set(key, value);
        // Stored after the login keys, so a test can override those as well.
        for (const auto& entry : stored)
            Set(entry.first, entry.second);
        m_panel =
            new JPWorkflowPanel(m_session->Id(), &Frame(), KeyValue(L"FPWorkflow", L"Workflow"));
        m_panel->CreateControlUI(m_session->Id());
        m_panel->GetControlContainer()->UpdateUISettings(); // as the window does once built
        m_panel->SetSize(Frame().GetClientSize());
        // Lets pending layout and paint events run, so the controls are settled before a test
        // looks at them.
        PumpEvents();
        return *m_panel->GetWorkflowUI();
    }

    JPUISession& Session() const { return m_session->Session(); }
    QnControlInfo& Model() const { return *Session().GetControlInfo(); }
    void Set(const std::wstring& key, const std::wstring& value)
    {
        // A negative result means the key was not stored. Failing here shows a broken setup as
        // such, instead of as a wrong result later on.
        ASSERT_GE(Model().SetControlSetting(key, value), 0) << "setting up " << wxString(key);
    }
    std::wstring Current(const std::wstring& key) const
    {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    }
    std::map<std::wstring, std::wstring> WorkflowKeys() const
    {
        // One snapshot of the keys that the workflow step writes, so a test can compare them
        // before and after OK in a single check.
        std::map<std::wstring, std::wstring> keys;
        for (const wchar_t* key : {L"*QnWorkflowName", L"*QnMRJobAction", L"*QnMRNewJobID",
                                   L"*QnMillraceJobId", L"*QnWorkflowFolder"})
            keys[key] = Current(key);
        return keys;
    }
    std::string Calls() const { return m_standIn->Calls(); }

    std::string ExchangeFile(const std::string& name) const
    {
        // The name is appended as it is, without encoding, so it must already be a file name. An
        // empty name gives the folder itself with a slash at the end.
        return m_runtime.Path() + "/propdeck-workflow/" + name;
    }

    FolderInEnvironment m_runtime{"XDG_RUNTIME_DIR"};
    std::unique_ptr<WorkflowStandIn> m_standIn;
    JPUIConfigFactory m_states;
    RecordingWindowFactory m_windows;
    std::unique_ptr<ModuleUISession> m_session;
    JPWorkflowPanel* m_panel = nullptr; // a child of the test's frame
};

} // namespace

TEST_F(WorkflowPanel, AFreshPanelShowsNoneWithEditDisabledAndTheWorkflowKeysWithoutControls)
{
    JPWorkflowControls& controls = Open();
    ASSERT_EQ(&controls, m_panel->GetWorkflowUI());
    EXPECT_EQ(Entries(controls), std::vector<wxString>{"None"});
    EXPECT_EQ(controls.GetWorkflowCombo()->GetSelection(), 0);
    EXPECT_TRUE(controls.GetWorkflowCombo()->IsEnabled());
    EXPECT_FALSE(IsEnabled(controls.GetEditWorkflowButton()));
    EXPECT_TRUE(IsEnabled(controls.GetRetrieveWorkflowsButton()));
    // The login keys and the priority have controls. The five workflow keys below have none, so a
    // test can see them in the model but not through a control.
    for (const wchar_t* key : {L"*QnUserName", L"*QnUserPassword", L"*QnIP", L"*QnPriority"})
        EXPECT_NE(controls.GetUIBaseFromKeyword(key), nullptr) << wxString(key);
    for (const wchar_t* key : {L"*QnMillraceJobId", L"*QnWorkflowName", L"*QnWorkflowFolder",
                               L"*QnMRNewJobID", L"*QnMRJobAction"})
        EXPECT_EQ(controls.GetUIBaseFromKeyword(key), nullptr) << wxString(key);
    EXPECT_EQ(Calls(), "") << "building the panel contacts no server";
    EXPECT_TRUE(SaveScreenshot(*m_panel, "workflow-panel"));
}

TEST_F(WorkflowPanel, SeveralJobsDisableTheDropDownAndEveryControl)
{
    JPWorkflowControls& controls = Open(1, 2);
    ASSERT_TRUE(Session().IsMultiJobLoaded());
    EXPECT_FALSE(controls.GetWorkflowCombo()->IsEnabled());
    // Enabling the controls must not override the several-jobs rule, so the button and the user
    // name stay disabled after this call.
    controls.EnableUIs(true);
    EXPECT_FALSE(IsEnabled(controls.GetRetrieveWorkflowsButton()));
    EXPECT_FALSE(controls.GetUIBaseFromKeyword(L"*QnUserName")->IsEnabled());
}

TEST_F(WorkflowPanel, RetrievingListsTheWorkflowsInOrderAndSelectsTheJobsOwn)
{
    struct Case
    {
        const char* name;
        JPUIScope scope;
        bool editEnabled;
    };
    // Scope 4 is the window that the row calls UI type 3. It lists the workflows as well, but Edit
    // stays disabled in it.
    for (const Case& c : {Case{"ordinary window", 1, true}, Case{"UI type 3", 4, false}}) {
        SCOPED_TRACE(c.name);
        JPWorkflowControls& controls = Open(c.scope, 1, {{L"*QnWorkflowName", L"Flow C"}});
        fs::create_directories(ExchangeFile(""));
        std::ofstream(ExchangeFile("Flow C.xml")) << "stale";
        // Opening the panel is not part of this check. From here on the log holds the fetch alone.
        m_standIn->ClearCalls();
        EXPECT_EQ(controls.GetMillraceProfiles(), 0);
        EXPECT_EQ(Entries(controls), (std::vector<wxString>{"None", "Flow A", "Flow B", "Flow C"}));
        // None takes index 0, so the third workflow, the job's stored Flow C, is at index 3.
        EXPECT_EQ(controls.GetWorkflowCombo()->GetSelection(), 3);
        EXPECT_EQ(IsEnabled(controls.GetEditWorkflowButton()), c.editEnabled);
        EXPECT_EQ(Calls(), OpenCall + "enum context=null\nclose\n");
        EXPECT_FALSE(fs::exists(ExchangeFile("Flow C.xml"))) << "a stale exchange file stays";
        EXPECT_FALSE(controls.WorkflowsRetrieved()) << "only the mouse's entry counts";
        TearDown();
        SetUp();
    }
}

TEST_F(WorkflowPanel, ThreeHundredRecordsListTwoHundredFiftyFive)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i)
        lines.push_back(WorkflowLine(1, "F", "w" + std::to_string(i), "Flow " + std::to_string(i)));
    // Replaces the default scenario before the panel opens, so none of the three usual workflows
    // is in the list.
    m_standIn->WriteScenario(lines);
    JPWorkflowControls& controls = Open();
    EXPECT_EQ(controls.GetMillraceProfiles(), 0);
    const std::vector<wxString> entries = Entries(controls);
    // None and 255 workflows make 256 entries. The records count from 0, so the last one kept is
    // Flow 254 and the other 45 are dropped.
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries.back(), "Flow 254");
    EXPECT_EQ(controls.GetWorkflowTable().Names().size(), 256u);
}

TEST_F(WorkflowPanel, SelectingAnEntryStoresItsFolderAndOffersEditOnlyForANumberedRecord)
{
    struct Case
    {
        const char* entry;
        JPUIScope scope;
        const wchar_t* folder;
        bool editEnabled;
    };
    const Case cases[] = {
        {"Flow A", 1, L"Hot/A", true},
        {"Flow B", 1, L"Hot/B", false}, // number 0
        {"None", 1, L"", false},
        {"Flow C", 4, L"Hot/C", false}, // UI type 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The stored folder Old matches none of the records, so a value left over from the setup
        // cannot pass for a result.
        JPWorkflowControls& controls = Open(c.scope, 1, {{L"*QnWorkflowFolder", L"Old"}});
        ASSERT_EQ(controls.GetMillraceProfiles(), 0);
        // Starts from an entry that enables Edit in the ordinary window and stores Hot/A. The rows
        // for Flow B and None then show that both are changed back and not merely left unset.
        Choose(controls, "Flow A");
        Choose(controls, c.entry);
        EXPECT_EQ(Current(L"*QnWorkflowFolder"), c.folder);
        EXPECT_EQ(IsEnabled(controls.GetEditWorkflowButton()), c.editEnabled);
        TearDown();
        SetUp();
    }
}

TEST_F(WorkflowPanel, TheFirstMouseEntryFetchesOnceAlsoWhenTheFetchFailed)
{
    m_standIn->WriteScenario({"login\trefused"});
    JPWorkflowControls& controls = Open();
    Enter(controls);
    // The second entry must not fetch again, although the first one failed. The log therefore
    // holds one open line, and no close since the login was refused.
    Enter(controls);
    EXPECT_EQ(Calls(), OpenCall);
    // The flag records that the mouse entered and not that a list arrived, which is why a refused
    // server is not asked again on each entry.
    EXPECT_TRUE(controls.WorkflowsRetrieved());
    EXPECT_EQ(Entries(controls), std::vector<wxString>{"None"});
}

TEST_F(WorkflowPanel, OKActsOnTheServerByTheFirstRowThatHolds)
{
    struct Case
    {
        const char* name;
        std::map<std::wstring, std::wstring> stored;
        const char* chosen;
        bool edit;
        std::vector<std::string> scenario; // beside the three workflows
        const wchar_t* action;
        // "*QnMRNewJobID" after OK. Create and duplicate put the new id here, while delete and
        // update leave it empty.
        const wchar_t* newId;
        // "*QnMillraceJobId" after OK. Create moves it to the new job, but duplicate keeps the
        // source: MR-3 copied to MR-8 leaves MR-3 here and MR-8 in the key above.
        const wchar_t* jobId;
        // An @ stands for the exchange folder, whose path is known only while the test runs.
        std::string calls; // after the login
    };
    // The rows follow the action rules through to the stored keys. When create writes no id, the
    // former MR-3 ends up in both id keys, and a delete without a stored id still reaches the
    // server with an empty job.
    const Case cases[] = {
        {"a first workflow chosen: create",
         {{L"*QnWorkflowName", L"None"}},
         "Flow A",
         false,
         {"create-id\tMR-9"},
         L"SendPDL",
         L"MR-9",
         L"MR-9",
         "create folder=Hot/A job=Job file=@/Flow A.xml\n"},
        {"a first workflow whose create writes no id keeps the former one",
         {{L"*QnWorkflowName", L"None"}, {L"*QnMillraceJobId", L"MR-3"}},
         "Flow A",
         false,
         {"create-id"},
         L"SendPDL",
         L"MR-3",
         L"MR-3",
         "create folder=Hot/A job=Job file=@/Flow A.xml\n"},
        {"the workflow removed: delete",
         {{L"*QnWorkflowName", L"Flow A"}, {L"*QnMillraceJobId", L"MR-3"}},
         "None",
         false,
         {},
         L"Delete",
         L"",
         L"MR-3",
         "delete job=MR-3\n"},
        {"no stored name and None kept: delete",
         {},
         "None",
         false,
         {},
         L"Delete",
         L"",
         L"",
         "delete job=\n"},
        {"no stored name, a workflow chosen: create",
         {},
         "Flow C",
         false,
         {"create-id\tMR-5"},
         L"SendPDL",
         L"MR-5",
         L"MR-5",
         "create folder=Hot/C job=Job file=@/Flow C.xml\n"},
        {"the workflow kept and edited: update",
         {{L"*QnWorkflowName", L"Flow A"},
          {L"*QnMillraceJobId", L"MR-3"},
          {L"*QnMRJobAction", L"SendPDL"}},
         "Flow A",
         true,
         {},
         L"SendPDL",
         L"",
         L"MR-3",
         "update job=MR-3 file=@/Flow A.xml\n"},
        {"another workflow chosen: duplicate",
         {{L"*QnWorkflowName", L"Flow A"}, {L"*QnMillraceJobId", L"MR-3"}},
         "Flow C",
         false,
         {"duplicate-id\tMR-8"},
         L"Change",
         L"MR-8",
         L"MR-3",
         "duplicate job=MR-3 folder=Hot/C file=@/Flow C.xml flags=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's answers are added to the list rather than put in its place, because the mouse
        // entry must still find the workflows to choose from.
        std::vector<std::string> scenario = ThreeWorkflows;
        scenario.insert(scenario.end(), c.scenario.begin(), c.scenario.end());
        m_standIn->WriteScenario(scenario);
        JPWorkflowControls& controls = Open(1, 1, c.stored);
        // Comes before the choice: it fills the drop-down, and without a mouse entry OK would not
        // act at all.
        Enter(controls);
        Choose(controls, c.chosen);
        if (c.edit)
            Press(controls, controls.GetEditWorkflowButton());
        // Drops the calls for the list and for editing, so the comparison below covers what OK
        // sends.
        m_standIn->ClearCalls();
        controls.OnOKPrint();
        EXPECT_EQ(Current(L"*QnWorkflowName"), wxString(c.chosen).ToStdWstring());
        EXPECT_EQ(Current(L"*QnMRJobAction"), c.action);
        EXPECT_EQ(Current(L"*QnMRNewJobID"), c.newId);
        EXPECT_EQ(Current(L"*QnMillraceJobId"), c.jobId);
        std::string calls = c.calls;
        // The final slash is cut off because the rows write "@/". The loop ends when no @ is left,
        // so the folder's path must hold none itself.
        for (std::size_t at; (at = calls.find('@')) != std::string::npos;)
            calls.replace(at, 1, ExchangeFile("").substr(0, ExchangeFile("").size() - 1));
        // OK opens its own session for the single call and closes it again, whichever row applies.
        EXPECT_EQ(Calls(), OpenCall + calls + "close\n");
        TearDown();
        SetUp();
    }
}

TEST_F(WorkflowPanel, KeepingTheUneditedWorkflowContactsNoServer)
{
    JPWorkflowControls& controls =
        Open(1, 1, {{L"*QnWorkflowName", L"Flow A"}, {L"*QnMRJobAction", L"SendPDL"}});
    // With the mouse entry done, OK does run its workflow step. The silence checked below is then
    // due to the unedited workflow and not to a skipped step.
    Enter(controls);
    m_standIn->ClearCalls();
    controls.OnOKPrint();
    EXPECT_EQ(Current(L"*QnMRJobAction"), L"SendPDL");
    EXPECT_EQ(Calls(), "");
}

TEST_F(WorkflowPanel, WithoutAServerWithSeveralJobsOrBeforeTheMouseEnteredNothingIsSent)
{
    struct Case
    {
        const char* name;
        JPUIScope scope;
        int jobs;
        bool entered;
        const char* chosen;
        // Old is the name stored at the start. Finding it here again means that OK left the job's
        // keys alone, as the last two rows expect.
        const wchar_t* storedName; // "*QnWorkflowName" after OK
        const wchar_t* action;     // "*QnMRJobAction" after OK
    };
    // In the rows without a server, OK still stores the name and the action and leaves out the
    // call. With several jobs, or with no mouse entry, neither key changes.
    const Case cases[] = {
        {"UI type 1, None", 3, 1, true, "None", L"None", L"Off"},
        {"UI type 1, a workflow", 3, 1, true, "Flow A", L"Flow A", L"SendPDL"},
        {"UI type 3, a workflow", 4, 1, true, "Flow C", L"Flow C", L"SendPDL"},
        {"several jobs", 1, 2, true, nullptr, L"Old", L""},
        {"only Retrieve Workflows", 1, 1, false, "Flow A", L"Old", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JPWorkflowControls& controls = Open(c.scope, c.jobs, {{L"*QnWorkflowName", L"Old"}});
        // The button fills the list as the mouse entry does, but does not count as one. That row
        // therefore can choose Flow A and still expects OK to do nothing.
        if (c.entered)
            Enter(controls);
        else
            Press(controls, controls.GetRetrieveWorkflowsButton());
        // The several-jobs row has no choice to make, since the drop-down is disabled there.
        if (c.chosen != nullptr)
            Choose(controls, c.chosen);
        m_standIn->ClearCalls();
        controls.OnOKPrint();
        EXPECT_EQ(Current(L"*QnWorkflowName"), c.storedName);
        EXPECT_EQ(Current(L"*QnMRJobAction"), c.action);
        EXPECT_EQ(Calls(), "");
        TearDown();
        SetUp();
    }
}

TEST_F(WorkflowPanel, ARefusedLoginOrAFailedCallIsShownAndLeavesTheJobsKeys)
{
    struct Case
    {
        const char* scenario;
        const char* chosen;
        // The refused login adds a second line with the reason. A failed call is reported by one
        // line that names the action.
        const char* message;
    };
    const Case cases[] = {
        {"login\trefused", "Flow A",
         "The job could not be created on the workflow server.\n"
         "The workflow server refused the login."},
        {"fail\tcreate", "Flow A", "The job could not be created on the workflow server."},
        {"fail\tduplicate", "Flow C", "The job could not be duplicated on the workflow server."},
        {"fail\tdelete", "None", "The job could not be deleted from the workflow server."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // The stored name steers each row to its action: None to Flow A creates, Flow B to Flow C
        // duplicates, and Flow B to None deletes.
        const std::map<std::wstring, std::wstring> stored = {
            {L"*QnWorkflowName", std::string(c.chosen) == "Flow A" ? L"None" : L"Flow B"},
            {L"*QnMillraceJobId", L"MR-3"},
            {L"*QnMRJobAction", L"SendPDL"}};
        JPWorkflowControls& controls = Open(1, 1, stored);
        Enter(controls);
        Choose(controls, c.chosen);
        // Taken after the choice, because choosing an entry already stores its folder. An earlier
        // snapshot would differ for that reason alone.
        const std::map<std::wstring, std::wstring> before = WorkflowKeys();
        std::vector<std::string> scenario = ThreeWorkflows;
        scenario.push_back(c.scenario);
        // The failure is added after the list was fetched. A login refused from the start would
        // leave just None in the drop-down and nothing to choose.
        m_standIn->WriteScenario(scenario);
        ShownMessage shown;
        // The message box is answered by the test's hook, which counts it and keeps its text.
        // Without a hook the test would wait for a user.
        wxTEST_DIALOG(controls.OnOKPrint(), ExpectMessage(shown));
        EXPECT_EQ(shown.count, 1);
        EXPECT_EQ(shown.message, c.message);
        // The keys change only when the server did its part, so the job still has its former id
        // and action after the failure.
        EXPECT_EQ(WorkflowKeys(), before);
        TearDown();
        SetUp();
    }
}

TEST_F(WorkflowPanel, AMissingLibraryChangesNothingAndALibraryWithoutAnEntryPointCountsAsMissing)
{
    JPWorkflowControls& controls = Open(1, 1, {{L"*QnWorkflowName", L"Flow A"}});
    // Fills the list while the library is installed, so the later check can show that a failed
    // fetch does not empty it.
    ASSERT_EQ(controls.GetMillraceProfiles(), 0);
    m_standIn->Uninstall();
    m_standIn->ClearCalls();
    EXPECT_EQ(controls.GetMillraceProfiles(), WorkflowLibraryMissing);
    EXPECT_EQ(Entries(controls).size(), 4u) << "the list stays";
    EXPECT_EQ(controls.UploadMillraceXMLFiles(2), WorkflowLibraryMissing);
    EXPECT_EQ(controls.GetMillraceXMLFiles("flowA"), WorkflowLibraryMissing);
    EXPECT_EQ(Current(L"*QnMRNewJobID"), L"");

    // This library lacks one entry point. Uploads are then refused as if there were no library,
    // whichever action is asked for, while the list can still be fetched.
    m_standIn->Install(MR2CLIENT_WITHOUT_DELETE_LIBRARY);
    EXPECT_EQ(controls.UploadMillraceXMLFiles(4), WorkflowLibraryMissing);
    EXPECT_EQ(controls.UploadMillraceXMLFiles(2), WorkflowLibraryMissing);
    EXPECT_EQ(controls.GetMillraceProfiles(), 0) << "the list needs no MRDeleteJob";
    // One fetch is all the log holds since it was cleared, so the refused uploads did not even
    // open a session.
    EXPECT_EQ(Calls(), OpenCall + "enum context=null\nclose\n");
}

TEST_F(WorkflowPanel, EditRunsTheEditorWhoseResultReplacesTheExchangeFile)
{
    // The server's name, flow A, differs from the shown Flow A in its first letter. This makes it
    // visible which of the two goes into the request and the file names.
    m_standIn->WriteScenario({WorkflowLine(7, "Hot/A", "flow A", "Flow A"), "data\t<modules/>"});
    JPWorkflowControls& controls = Open();
    Enter(controls);
    Choose(controls, "Flow A");
    m_standIn->ClearCalls();
    Press(controls, controls.GetEditWorkflowButton());
    const std::string xml = ExchangeFile("flow A.xml");
    const std::string out = ExchangeFile("flow A.out");
    // The workflow is fetched and the session closed before the editor starts, so no session stays
    // open while the user edits.
    EXPECT_EQ(Calls(), OpenCall + "modules workflow=flow A file=" + xml + " flags=0\nclose\n" +
                           "edit " + xml + " " + out + "\n");
    // The first two lines were written by the fetch and the last by the editor, so the editor's
    // result has taken the place of the fetched file.
    EXPECT_EQ(FileContents(xml), "workflow flow A\n<modules/>\nedited\n");
    EXPECT_FALSE(fs::exists(out));
    // Slot 0 is None, so the first record is in slot 1. This flag is what makes OK send the data
    // of a workflow that was kept.
    EXPECT_TRUE(controls.GetWorkflowTable().At(1)->edited);

    // The existing exchange file is opened again without asking the server.
    m_standIn->ClearCalls();
    Press(controls, controls.GetEditWorkflowButton());
    EXPECT_EQ(Calls(), "edit " + xml + " " + out + "\n");
    // The second run adds its line to the first one's result. A new fetch would have lost the
    // first edit and left a single edited line.
    EXPECT_EQ(FileContents(xml), "workflow flow A\n<modules/>\nedited\nedited\n");
}

TEST_F(WorkflowPanel, TheJobsOwnWorkflowIsFetchedByItsJobIdAndNoneIsNeverEdited)
{
    // The stored name matches an entry in the list and the job has an id, which together make Flow
    // A the job's own workflow.
    JPWorkflowControls& controls =
        Open(1, 1, {{L"*QnWorkflowName", L"Flow A"}, {L"*QnMillraceJobId", L"MR-3"}});
    Enter(controls);
    m_standIn->ClearCalls();
    Press(controls, controls.GetEditWorkflowButton());
    const std::string xml = ExchangeFile("flowA.xml");
    // The request names the job and not the workflow, so the user edits the data held for this job
    // and not the workflow's general form.
    EXPECT_EQ(Calls(), OpenCall + "jobdata job=MR-3 file=" + xml + " flags=0\nclose\n" + "edit " +
                           xml + " " + ExchangeFile("flowA.out") + "\n");

    Choose(controls, "None");
    m_standIn->ClearCalls();
    // Edit is disabled for None, but Press goes round the button's state, so this reaches the
    // handler's own check.
    Press(controls, controls.GetEditWorkflowButton());
    EXPECT_EQ(Calls(), "");
}

TEST_F(WorkflowPanel, StemsFromTheServerMakeFilesOnlyInsideThePrivateFolder)
{
    const std::vector<std::string> workflows = {"../../escape", "/etc/passwd", "two words",
                                                "\"quoted\" 'both'", "Ärger 流程"};
    std::vector<std::string> scenario;
    for (std::size_t i = 0; i < workflows.size(); ++i)
        scenario.push_back(WorkflowLine(1, "F", workflows[i], "Flow " + std::to_string(i)));
    m_standIn->WriteScenario(scenario);
    JPWorkflowControls& controls = Open();
    Enter(controls);
    // Each pass fetches one workflow and runs the editor on it, which would leave a file wherever
    // the server's name led.
    for (std::size_t i = 0; i < workflows.size(); ++i) {
        Choose(controls, "Flow " + std::to_string(i));
        Press(controls, controls.GetEditWorkflowButton());
    }
    std::vector<std::string> names;
    // The walk starts at the runtime folder and goes into subfolders, so a file beside the
    // exchange folder or below it would appear as an extra name.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_runtime.Path()))
        names.push_back(entry.path().lexically_relative(m_runtime.Path()).string());
    // A directory walk has no fixed order, so both lists are sorted before they are compared.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"propdeck-workflow"};
    for (const std::string& workflow : workflows)
        expected.push_back("propdeck-workflow/" + WorkflowExchangeFolder::FileStem(workflow) +
                           ".xml");
    std::sort(expected.begin(), expected.end());
    // An exact match also shows that no .out file is left, since each editor result was moved over
    // its .xml file.
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(fs::exists(LibraryDir() + "/escape.xml"));
}

TEST_F(WorkflowPanel, RetrieveWorkflowsStaysEnglishInAnotherLanguage)
{
    // Loaded before the panel is built, so that its texts are taken from this table. The object
    // must live until the last check.
    const ScopedStringTable german(wxLANGUAGE_GERMAN, TableSource::Shipped);
    ASSERT_TRUE(german.IsLoaded());
    JPWorkflowControls& controls = Open();
    std::vector<wxString> boxes;
    for (wxWindow* child : controls.GetChildren()) {
        if (auto* box = dynamic_cast<wxStaticBox*>(child))
            boxes.push_back(box->GetLabel());
    }
    EXPECT_EQ(boxes, (std::vector<wxString>{"Arbeitsablauf", "Einrichtung des Flow-Moduls"}));
    // The entry for no workflow is translated as well, so its text depends on the language in use.
    EXPECT_EQ(Entries(controls), std::vector<wxString>{"Keine"});
    // Reads the label of the native button behind an item. The item must wrap a wxButton, as the
    // cast would otherwise give null.
    const auto label = [](JPUIBase* item) {
        return dynamic_cast<wxButton*>(item->FindWindow(item->GetUIId()))->GetLabel();
    };
    EXPECT_EQ(label(controls.GetEditWorkflowButton()), "Arbeitsablauf bearbeiten");
    EXPECT_EQ(label(controls.GetRetrieveWorkflowsButton()), "Retrieve Workflows");
    EXPECT_TRUE(SaveScreenshot(*m_panel, "workflow-panel-german"));
}

class WorkflowWindow : public JobWindowTest
{
protected:
    WorkflowStandIn m_standIn{LibraryDir()};
    FolderInEnvironment m_runtime{"XDG_RUNTIME_DIR"};
};

TEST_F(WorkflowWindow, OKRunsTheWorkflowStepAfterValidationAndAFailedValidationRunsNothing)
{
    m_standIn.WriteScenario(ThreeWorkflows);
    Begin({{L"1", L"Report", {}}}, L"KRD", UIFixture("workflow-panel.ppd"));
    // No login keys are set for this window, so the fields are empty and the password is logged as
    // empty instead of given.
    const std::string login = "open address= user= password=empty language=english flags=0\n";
    std::string callsAfterRefusal;
    const JPRETURN_CODE code = Run(1, [&](JPFrame& frame) {
        JPWorkflowControls* controls = frame.GetWorkflowUI();
        if (controls == nullptr) {
            ADD_FAILURE() << "the window has no workflow panel";
            // The window must be ended before returning, or Run would go on waiting for it and the
            // test would hang.
            frame.EndModal(wxID_CANCEL);
            return;
        }
        Enter(*controls);
        Choose(*controls, "Flow A");
        auto* refusing = new RefusingItem(controls);
        // Puts the item among the panel's own, so the window's validation asks it when OK is
        // clicked.
        controls->AddUIBase(refusing, /*inDialog=*/false);
        Click(frame, wxID_OK);
        PumpEvents();
        // Kept at this moment, between the two clicks, because the second click adds to the same
        // log.
        callsAfterRefusal = m_standIn.Calls();
        EXPECT_TRUE(frame.IsModal()) << "a failed validation ended the window";
        // The same window and the same choice now pass, so the item's answer is the one difference
        // between the two clicks.
        refusing->m_refusing = false;
        Click(frame, wxID_OK);
    });
    EXPECT_EQ(code, 0) << "the window did not end with OK";
    EXPECT_EQ(callsAfterRefusal, login + "enum context=null\nclose\n");
    // The list fetch and the create each have their own session. The create follows the second
    // click, and its job name is the Report given to Begin.
    EXPECT_EQ(m_standIn.Calls(), login + "enum context=null\nclose\n" + login +
                                     "create folder=Hot/A job=Report file=" + m_runtime.Path() +
                                     "/propdeck-workflow/Flow A.xml\nclose\n");
    // What the host reads back: the changed keys, without their "*".
    const std::vector<std::pair<std::wstring, std::wstring>> values = HostValues(0);
    for (const auto& expected :
         std::vector<std::pair<std::wstring, std::wstring>>{{L"QnWorkflowName", L"Flow A"},
                                                            {L"QnMRJobAction", L"SendPDL"},
                                                            {L"QnMillraceJobId", L"MR-1"},
                                                            {L"QnWorkflowFolder", L"Hot/A"}})
        EXPECT_NE(std::find(values.begin(), values.end(), expected), values.end())
            << wxString(expected.first);
}
