// The host's whole road through the exported functions, headless: a server session over a host
// with features, defaults, fonts, trays, toners and a paper catalog; jobs, locked keys and
// watermarks in; UI sessions that are cancelled, accepted and printed; the blocks read back
// compared with golden files.
#include "FakeHost.h"
#include "FakeToolkit.h"
#include "FakeWindow.h"
#include "FolderInEnvironment.h"
#include "GoldenFile.h"
#include "HostList.h"
#include "ModelDump.h"
#include "TestDevices.h"

#include "JPCtrlData.h"
#include "JPServer.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "StrFmt.h"
#include "propdeck.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace {

// The session document which every test here starts from. Only ControlScope changes, so
// Begin(L"KRD") and Begin(L"Driver") run over the same device and the same catalog, and
// differences between their golden files don't come from the document. The catalog's one paper,
// pc-1, ties *MediaType to Plain.
std::wstring Document(const std::wstring& scope)
{
    return L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<SDMData>\n"
           L"<Configuration locale=\"en\" server=\"srv\" username=\"operator\" appSessionID=\"s1\""
           L" ControlScope=\"" + scope + L"\" ppdLocation0=\"" + SessionDevice() + L"\"/>\n"
           L"<Device deviceName=\"Session\" deviceID=\"1\"><PPDDefaults/></Device>\n"
           L"<PaperCatalog Checksum=\"1\"><PCColumn value=\"name\" displayvalue=\"Name\"/>"
           L"<PCMedia mid=\"pc-1\" name=\"Plain 80\" TrayNo=\"1\">"
           L"<PCPPDKeyValue key=\"*MediaType\" value=\"Plain\"/>"
           L"<ColumnValue key=\"name\" value=\"Plain 80\"/></PCMedia></PaperCatalog>\n"
           L"</SDMData>\n";
}

// Adds to the plain serving host what the lists and windows draw on. Two features carry no value
// and two a version, and the two font entries share the name Helvetica and differ in the second
// part.
FakeHost::Scenario Scenario(const std::wstring& scope)
{
    FakeHost::Scenario scenario = ServingDocument(Document(scope));
    scenario.features = {{L"PRODUCTION1_TABS", std::nullopt},
                         {L"PrintSchedule", std::nullopt},
                         {L"VARNOVERSION", L"26"},
                         {L"BOOKLETVERSION", L"30"}};
    scenario.withDefaultsSlot = true;
    scenario.ppdDefaults = {{L"Resolution", L"1200dpi"}, {L"Duplex", L"DuplexNoTumble"}};
    scenario.fonts = {{L"Helvetica", {L"Helvetica"}}, {L"Helvetica", {L"Helvetica-Bold"}}};
    scenario.trays = {{L"Tray 1", L"Plain 80", 50, 100, false}};
    scenario.toners = {{L"Toner6", 80, 100}};
    return scenario;
}

// A null text becomes "(null)", so a golden file can tell it from an empty one, and no null
// reaches String2string.
std::string Narrow(const wchar_t* text)
{
    return text != nullptr ? StrFmt::String2string(text, false) : "(null)";
}

// Prints the list and gives it back, so a caller must not use it afterwards. A null list prints
// nothing, since the loop tests the pointer before it reads the count.
void DumpList(std::ostringstream& out, SDMKeyValueList* list)
{
    for (int32_t i = 0; list != nullptr && i < list->nCount; ++i) {
        const SDMKeyValue& entry = list->pKeyValues[i];
        out << "  " << Narrow(entry.szKey) << " = " << Narrow(entry.szValue) << "\n";
    }
    // The address passed is that of the parameter. The caller's own pointer still holds the old
    // block, which is why HostLists clears it before the next call.
    JP1_1Free(reinterpret_cast<void**>(&list));
}

// What a host reads back, block by block; every block goes back to JP1_1Free.
std::string HostLists(void* handle)
{
    std::ostringstream out;
    int32_t count = 0;
    JP1_1GetJobCount(handle, &count);
    for (int32_t job = 0; job < count; ++job) {
        // Both pointers are declared inside the loop, so each job starts from null and can't show
        // or free the block of the job before.
        wchar_t* id = nullptr;
        SDMKeyValueList* settings = nullptr;
        JP1_1GetJobKeyValues(handle, job, &id, &settings);
        out << "job " << Narrow(id) << "\n";
        JP1_1Free(reinterpret_cast<void**>(&id));
        DumpList(out, settings);
    }
    SDMKeyValueList* list = nullptr;
    JP1_1GetJobLockedKeys(handle, &list);
    out << "locked keys\n";
    DumpList(out, list);
    list = nullptr;
    JP1_1GetWatermarks(handle, &list);
    out << "watermarks\n";
    DumpList(out, list);
    return out.str();
}

std::string Golden(const char* name, const std::string& dump)
{
    return ReadOrUpdateGolden(FixturesDir() + "/runtime/" + name, dump);
}

// One server session for each test. Begin opens it and hands in the jobs, Open runs one window on
// it, and the destructor closes it whatever the test's outcome.
class HostRoad : public testing::Test
{
protected:
    // The body runs before the members are destroyed, so the session ends while the host's table,
    // the toolkit and the devices still exist.
    ~HostRoad() override
    {
        JP1_1EndSession(m_handle);
        JP1_1DllEnd();
    }

    // Returns void because ASSERT_EQ can only be used in a function that does. The order in which
    // the jobs are handed in matters: 1041 becomes index 0 and 1057 index 1, and the constraint
    // test asks by index.
    void Begin(const std::wstring& scope)
    {
        m_host = std::make_unique<FakeHost>(Scenario(scope));
        ASSERT_EQ(JP1_1BeginSession(m_host->Table(), &m_handle), 0u);
        // The jobs are handed in only once the session says that it is ready.
        while (JP1_1IsServerReady(m_handle) == 0)
            std::this_thread::yield();
        // Keys come with and without the leading star. The list is a temporary which ends with the
        // statement, so the module can't rely on its memory later.
        JP1_1SetJobKeyValues(m_handle, &HostList{{L"ID", L"1041"},
                                                 {L"title", L"Annual report"},
                                                 {L"pdl", L"postscript"},
                                                 {L"status", L"done spooling"},
                                                 {L"PageSize", L"Letter"},
                                                 {L"*MediaType", L"Plain"},
                                                 {L"note", L"EFBBBF"}});
        // This job differs from the first where the tests need it: as a Looseleaf master it is
        // saved but not printed, and Heavyweight is what constrains DuplexTumble.
        JP1_1SetJobKeyValues(m_handle, &HostList{{L"ID", L"1057"},
                                                 {L"title", L"Master"},
                                                 {L"pdl", L"pdf"},
                                                 {L"is looseleaf master?", L"yes"},
                                                 {L"MediaType", L"Heavyweight"}});
        // One locked key has a null value and the other an empty one, so both forms pass through
        // the lists.
        JP1_1SetJobLockedKeys(m_handle, &HostList{{L"PageSize", nullptr}, {L"*Duplex", L""}});
        JP1_1SetWatermarks(m_handle,
                           &HostList{{L"a", L"100,200,255,0,0,0,1,0,450,700,0,48,Helvetica,DRAFT"}});
    }

    // Runs one window and returns the module's code: 0 accepted, 1 cancelled, 2 printed. The
    // caller creates a FakeWindowFactory first, whose user ends the window. The code starts at -1,
    // so a call that never writes it can't pass for one of the three.
    JPRETURN_CODE Open(JPUIScope scope)
    {
        JPUIInfo info{};
        JPRETURN_CODE code = -1;
        EXPECT_EQ(JP1_1OpenUI(m_handle, &info, scope, nullptr, &code), 0u);
        return code;
    }

    // The user of the next windows: sets the media type of every job and ends with OK.
    static FakeWindowFactory::User ChoosesGloss()
    {
        // Works on the control data of the window by its id, as the window itself would. The flag
        // for printing is left alone, so the session ends with 0 and not with 2.
        return {[](int32_t id, bool&) {
            GetControlData(id)->GetControlInfo()->SetControlSetting(L"*MediaType", L"Gloss");
            return JPUIWindow::CommandOK;
        }};
    }

    // Declared first, so it is set up before the toolkit, the devices and the host, and taken down
    // after them.
    FolderInEnvironment preferences{"XDG_CONFIG_HOME"};
    FakeToolkit toolkit;
    TestDevices devices;
    std::unique_ptr<FakeHost> m_host;
    void* m_handle = nullptr;
};

} // namespace

TEST_F(HostRoad, CancelKeepsTheHostsListsAndOKSavesTheWindowsValues)
{
    Begin(L"KRD");
    // Taken before any window opens and used twice: against the golden file, and after the
    // cancelled window as the state which must be unchanged.
    const std::string given = HostLists(m_handle);
    EXPECT_EQ(given, Golden("host-lists-given.golden", given));
    {
        // The braces end this factory before the accepting one is created, so the two don't exist
        // at the same time.
        FakeWindowFactory cancels({[](int32_t, bool&) { return JPUIWindow::CommandCancel; }});
        EXPECT_EQ(Open(1), 1);
    }
    EXPECT_EQ(HostLists(m_handle), given);

    FakeWindowFactory accepts(ChoosesGloss());
    EXPECT_EQ(Open(1), 0);
    const std::string saved = HostLists(m_handle);
    EXPECT_EQ(saved, Golden("host-lists-krd-ok.golden", saved));
    EXPECT_EQ(m_host->OutstandingBlocks(), 0);
}

TEST_F(HostRoad, PrintSavesEveryJobAndPrintsThePrintableOnes)
{
    Begin(L"KRD");
    FakeWindowFactory prints({[](int32_t id, bool& printed) {
        GetControlData(id)->PrintJobs();
        printed = true;
        return JPUIWindow::CommandOK;
    }});
    EXPECT_EQ(Open(1), 2);
    const std::vector<std::string> saved = m_host->SavedJobs();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], "1041"); // nothing changed: no setting to save
    EXPECT_EQ(saved[1], "1057");
    EXPECT_TRUE(m_host->WasCalled("PrintJob 1041"));
    EXPECT_FALSE(m_host->WasCalled("PrintJob 1057")); // a Looseleaf master
}

TEST_F(HostRoad, VirtualPrinterAndDriverWindowsSaveLockedKeysAndWatermarks)
{
    Begin(L"Driver");
    // The one factory serves both windows below, so the same choice is made in each scope.
    FakeWindowFactory accepts(ChoosesGloss());
    EXPECT_EQ(Open(5), 0); // locked keys
    std::string saved = HostLists(m_handle);
    EXPECT_EQ(saved, Golden("host-lists-vp-ok.golden", saved));

    // Handed in between the windows, so the second golden file also covers a third job and a
    // second watermark.
    JP1_1SetJobKeyValues(m_handle, &HostList{{L"ID", L"7"}, {L"PageSize", L"A4"}});
    JP1_1SetWatermarks(m_handle,
                       &HostList{{L"a", L"100,200,255,0,0,0,1,0,450,700,0,48,Helvetica,DRAFT"},
                                 {L"b", L"0,0,0,0,0,0,0,0,0,400,1,24,Courier,COPY"}});
    EXPECT_EQ(Open(3), 0); // watermarks
    saved = HostLists(m_handle);
    EXPECT_EQ(saved, Golden("host-lists-driver-ok.golden", saved));
    EXPECT_EQ(m_host->OutstandingBlocks(), 0);
}

TEST_F(HostRoad, AnswersConstraintQuestionsWithoutAWindowAndLeavesTheModelReset)
{
    Begin(L"KRD");
    wchar_t key[] = L"Duplex";
    wchar_t value[] = L"DuplexTumble";
    const SDMKeyValue pair{key, value};
    // The same pair is asked three times and only the job index changes: 1 is Heavyweight and
    // constrained, 0 is Plain and free, and 2 lies past the last job and answers 0.
    EXPECT_EQ(IsKeyValueConstrained(m_handle, nullptr, 1, &pair, 1, false), 1u); // Heavyweight
    EXPECT_EQ(IsKeyValueConstrained(m_handle, nullptr, 1, &pair, 0, false), 0u); // Plain
    EXPECT_EQ(IsKeyValueConstrained(m_handle, nullptr, 1, &pair, 2, false), 0u); // no such job

    // The questions are answered on the session's own model, so a selection or job entry left
    // there would show up in a later window.
    QnControlInfo& model = *GetGlobalData()->GetServer(0)->GetModel(0);
    std::vector<int32_t> selected;
    model.GetJobSelected(selected);
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(model.SelectedJobs().empty());
    KeyValue job0(L"*MediaType", L"");
    EXPECT_LT(model.GetJobControlSetting(0, job0), 0); // no job entry is left behind
    // Both host jobs are still there: only the traces of the questions are gone from the model.
    int32_t count = 0;
    JP1_1GetJobCount(m_handle, &count);
    EXPECT_EQ(count, 2);
}
