// Server sessions: the loader thread reads the host's server data, builds one model per device
// and asks the server for its features; the session hands models to UI sessions and holds jobs.
#include "HostList.h"
#include "RuntimeFixture.h"

#include "CSDMData.h"
#include "JPJob.h"
#include "JPRuntimeTypes.h"
#include "QnControlInfo.h"
#include "SDMHeap.h"
#include "StrUtl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using ServerSession = RuntimeFixture;

// A feature mapped to nullopt is offered but has no value, which differs from a feature left out
// of the map, one the server does not offer.
FakeHost::Scenario WithFeatures(std::map<std::wstring, std::optional<std::wstring>> features)
{
    FakeHost::Scenario scenario;
    scenario.features = std::move(features);
    return scenario;
}

// For hosts whose server data is given word for word. The tests pair it with an empty file list,
// because the text itself names the devices.
FakeHost::Scenario WithText(std::wstring text)
{
    FakeHost::Scenario scenario;
    scenario.serverData = std::move(text);
    return scenario;
}

} // namespace

TEST_F(ServerSession, BuildsOneModelPerDeviceFromTheServerData)
{
    // The locale "fr" gives language 1 and the scope "Driver" gives the driver scope; both are
    // checked on the model below.
    FakeHost& host = HostOf({}, WithText(ServerDocument({Device(L"lx6000"), Device(L"corvane")}, L"fr",
                                                   L"operator", L"Driver")));
    JPServer& server = Begin(host);
    EXPECT_EQ(server.GetLastError(), kJPErrorNone);
    ASSERT_EQ(server.GetModelCount(), 2u);
    EXPECT_EQ(server.GetModel(0)->GetLanguage(), eLanguage(1));
    EXPECT_EQ(server.GetModel(0)->GetScope(), ScopeDriver);
    EXPECT_TRUE(server.GetModel(0)->HasServer());
    EXPECT_TRUE(server.GetModel(1)->IsCorvane());
    // Starts as true, so the false expected below must have been written by the call.
    bool enabled = true;
    EXPECT_EQ(server.GetModel(0)->GetControlEnabled(L"*PageSize", enabled), kModelResultOk);
    EXPECT_FALSE(enabled); // the driver scope leaves the page size to the driver
    EXPECT_EQ(server.GetDataSet().m_userName, L"operator");
    EXPECT_TRUE(host.WasCalled("GetServerData"));
    EXPECT_TRUE(host.WasCalled("RegisterServerDataCallback"));
    EXPECT_EQ(host.OutstandingBlocks(), 0); // the document went back through slot 17
}

TEST_F(ServerSession, ReadsADemonstrationDeviceFromItsText)
{
    struct Case
    {
        const wchar_t* text;
        CTRL_SCOPE scope;
    };
    // The digit after "Demo" chooses the scope, 1 for job management and 0 for the driver, and the
    // rest is the description file: "Demo1mem:lx6000" loads "mem:lx6000".
    for (const Case& c : {Case{L"Demo1mem:lx6000", ScopeJobManagement},
                          Case{L"Demo0mem:lx6000", ScopeDriver}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        FakeHost& host = HostOf({}, WithText(c.text));
        JPServer& server = Begin(host);
        ASSERT_EQ(server.GetModelCount(), 1u);
        EXPECT_EQ(server.GetFileFromDevIndex(0), L"mem:lx6000");
        EXPECT_EQ(server.GetDataSet().m_devices.size(), 1u);
        EXPECT_EQ(server.GetModel(0)->GetScope(), c.scope);
        EXPECT_FALSE(server.GetModel(0)->HasServer());
        // Ends this pass's server before the next pass begins another one.
        control.DeleteServer(m_handle);
    }
}

TEST(ServerLocale, GivesTheLanguageOfExactLocaleNames)
{
    struct Case
    {
        const wchar_t* locale;
        int32_t language;
    };
    // Names must match exactly, including case: "ru" is 14 but "RU" is not known. Unknown and
    // empty names give 0, the same as English. Plain "zh" is among them, since Chinese needs its
    // region to tell 8 from 9.
    const Case cases[] = {{L"en", 0},    {L"en_gb", 0},  {L"en_US", 0},  {L"fr", 1},
                          {L"de", 3},    {L"pt", 5},     {L"ja", 7},     {L"zh_CN", 8},
                          {L"zh_GBK", 8}, {L"zh_TW", 9}, {L"zh", 0},     {L"da", 13},
                          {L"ru", 14},   {L"RU", 0},     {L"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.locale)));
        EXPECT_EQ(JPServer::GetLanguageFromLocale(c.locale), c.language);
    }
}

// One device whose file did not load used to disable every device of the server, with only
// "Err 0xA002" on standard output to tell.
TEST_F(ServerSession, BuildsTheOtherDevicesWhenOneDoesNotLoad)
{
    // The broken device comes first in one pass and last in the other, so the good one must load
    // both after a failure and before it.
    for (const int32_t missing : {0, 1}) {
        SCOPED_TRACE(missing);
        const int32_t loaded = 1 - missing;
        std::vector<std::wstring> files = {Device(L"lx6000"), Device(L"lx6000")};
        files[static_cast<std::size_t>(missing)] = Device(L"missing");
        FakeHost& host = HostOf(files);
        testing::internal::CaptureStdout();
        // Capturing has to start before Begin, because the messages are written while the server
        // loads.
        testing::internal::CaptureStderr();
        JPServer& server = Begin(host);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string named =
            "device " + std::to_string(missing) + ": the description file \"mem:missing\"";
        EXPECT_NE(log.find(named), std::string::npos) << log;
        EXPECT_EQ(control.GetLastJPError(m_handle), kJPErrorModelNotBuilt);
        // The device that failed keeps its place as a null entry, so the index of the other one
        // does not shift. Code that walks the models must expect null.
        ASSERT_EQ(server.GetModelCount(), 2u);
        EXPECT_EQ(server.GetModel(missing), nullptr);
        EXPECT_NE(server.GetModel(loaded), nullptr);

        for (const int32_t device : {loaded, missing}) {
            // Named because HostList gets a pointer into this string, which has to stay valid
            // during the call.
            const std::wstring index = std::to_wstring(device);
            server.AddJob(0, &HostList{{L"device index", index.c_str()}}, nullptr);
            const int32_t id = control.CreateUISession(m_handle, 1);
            // The job's device index picks the model, so a UI session comes about for the loaded
            // device and is refused for the missing one.
            EXPECT_EQ(id != kJPNoSession, device == loaded) << "device " << device;
            if (id != kJPNoSession)
                control.DeleteUISession(id);
            // Leaves the list empty, so the next device is tested with its own job alone.
            server.DeleteJobs();
        }
        control.DeleteServer(m_handle);
    }
}

TEST_F(ServerSession, RecordsAnErrorWhenNoDeviceLoads)
{
    FakeHost& host = HostOf({Device(L"missing"), Device(L"unknown")});
    testing::internal::CaptureStderr();
    JPServer& server = Begin(host);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("mem:unknown"), std::string::npos);
    EXPECT_NE(log.find("Err 0xA002"), std::string::npos);
    // With no device loaded the error is kJPErrorServerData, not the kJPErrorModelNotBuilt given
    // when one device of two fails.
    EXPECT_EQ(server.GetLastError(), kJPErrorServerData);
    EXPECT_EQ(control.CreateUISession(m_handle, 1), kJPNoSession);
}

TEST_F(ServerSession, RecordsAnErrorWithoutServerDataOrDevices)
{
    struct Case
    {
        const char* what;
        std::wstring text; // empty: slot 2 hands out none
        bool printed;
    };
    // Missing or unreadable text fails without a message. A well-formed document that lists no
    // device does print one.
    const Case cases[] = {
        {"no text", L"", false},
        {"not a document", L"<SDMData><Configuration", false},
        {"no device", ServerDocument({}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost& host = c.text.empty() ? HostWithoutData() : HostOf({}, WithText(c.text));
        testing::internal::CaptureStderr();
        JPServer& server = Begin(host);
        // Compares whether there was output with whether it was expected, so an unexpected message
        // fails as much as a missing one.
        EXPECT_EQ(!testing::internal::GetCapturedStderr().empty(), c.printed);
        EXPECT_EQ(server.GetLastError(), kJPErrorServerData);
        EXPECT_EQ(server.GetModelCount(), 0u);
        control.DeleteServer(m_handle);
    }
}

TEST_F(ServerSession, TakesItsFeatureFlagsFromTheServer)
{
    struct Case
    {
        const char* what;
        std::map<std::wstring, std::optional<std::wstring>> features;
        // The two "no" flags are inverted: they are true while the server lacks the feature.
        bool impose, vdpRange, noTabs, noSchedule, trapping, preview;
    };
    // The version cases lie on both sides of their limits: VARNOVERSION turns imposing on at 26
    // and not at 25, VDPImpose the range at 21 and not at 20. The last case shows that previews
    // need the tabs feature as well as their own.
    const Case cases[] = {
        {"none", {}, false, false, true, true, false, false},
        {"VARNOVERSION 25", {{L"VARNOVERSION", L"25"}}, false, false, true, true, false, false},
        {"VARNOVERSION 26", {{L"VARNOVERSION", L"26"}}, true, false, true, true, false, false},
        {"VDPImpose 20", {{L"VDPImpose", L"20"}}, false, false, true, true, false, false},
        {"VDPImpose 21", {{L"VDPImpose", L"21"}}, false, true, true, true, false, false},
        {"tabs, previews, schedule, trapping",
         {{L"PRODUCTION1_TABS", std::nullopt},
          {L"PRODUCTION1_MM_PREVIEWS", std::nullopt},
          {L"PrintSchedule", std::nullopt},
          {L"KT1_TRAPPING", std::nullopt}},
         false, false, false, false, true, true},
        {"previews without tabs", {{L"PRODUCTION1_MM_PREVIEWS", std::nullopt}}, false, false, true,
         true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost& host = HostOf({Device(L"lx6000")}, WithFeatures(c.features));
        JPServer& server = Begin(host);
        const CJobData& flags = server.GetJobData();
        EXPECT_EQ(flags.m_bImpose, c.impose);
        EXPECT_EQ(flags.m_bVDPRange, c.vdpRange);
        EXPECT_EQ(flags.m_bNoTabs, c.noTabs);
        EXPECT_EQ(flags.m_bNoPrintSchedule, c.noSchedule);
        EXPECT_EQ(flags.m_bTrapping, c.trapping);
        EXPECT_EQ(server.IsPreviewSupported(), c.preview);
        control.DeleteServer(m_handle);
    }
}

TEST_F(ServerSession, LeavesEveryFlagClearWithoutTheFeatureSlot)
{
    FakeHost::Scenario scenario;
    // Not the same as a server without features. In the "none" case above the slots exist and the
    // two "no" flags are set; without the slots they stay clear.
    scenario.withFeatureSlots = false;
    FakeHost& host = HostOf({Device(L"lx6000")}, scenario);
    JPServer& server = Begin(host);
    EXPECT_FALSE(server.GetJobData().m_bNoTabs);
    EXPECT_FALSE(server.GetJobData().m_bNoPrintSchedule);
    EXPECT_FALSE(server.IsPreviewSupported());
    // The limit in force when the server gives none.
    EXPECT_EQ(server.GetMaxCopies(), 9999);
}

TEST_F(ServerSession, AppliesCopiesAndBookletVersionToTheModels)
{
    // MAXCOPIES and BOOKLETVERSION are read for their values, while PPD_NO_CONVERSION works by
    // being there and turns conversion off in the model.
    FakeHost& host = HostOf({Device(L"lx6000")}, WithFeatures({{L"MAXCOPIES", L"500"},
                                                          {L"BOOKLETVERSION", L"30"},
                                                          {L"PPD_NO_CONVERSION", std::nullopt}}));
    JPServer& server = Begin(host);
    EXPECT_EQ(server.GetMaxCopies(), 500);
    EXPECT_EQ(server.GetModel(0)->GetBookletVersion(), 30);
    EXPECT_TRUE(server.IsBookletMaker30());
    EXPECT_FALSE(server.GetModel(0)->GetConvertPPD());
    EXPECT_EQ(host.OutstandingBlocks(), 0);
}

TEST_F(ServerSession, DestructorWaitsForABusyLoaderWhileTheToolkitRuns)
{
    FakeHost& host = HostOf({Device(L"lx6000")});
    host.HoldServerData();
    // The steps are made one by one here, so that the test can act while the loader is still
    // inside the host's call.
    const int32_t handle = control.AddServer(host.Table());
    control.GetServerData(handle);
    // Makes sure that the loader has reached the held call. Without this the server might be
    // deleted before loading got that far, and the wait would go untested.
    host.WaitForServerDataCall();
    EXPECT_FALSE(control.IsServerReady(handle));

    // Fetched beforehand, because the callback needs the server while DeleteServer is already
    // running.
    const JPServer* server = control.GetServer(handle);
    bool busyWhileWaiting = false;
    toolkit.onYield = [&] {
        // The state is read at the first yield, before the host lets go: the loader must still be
        // busy and already told to abort. The release is what allows the destructor's wait to end.
        if (toolkit.yields == 1) {
            busyWhileWaiting = server->IsBusy() && server->IsAborted();
            host.ReleaseServerData();
        }
    };
    control.DeleteServer(handle);
    EXPECT_TRUE(busyWhileWaiting);
    EXPECT_GE(toolkit.yields, 1);
    EXPECT_EQ(control.GetServer(handle), nullptr);
    EXPECT_TRUE(host.WasCalled("UnregisterServerDataCallback"));
    EXPECT_EQ(host.OutstandingBlocks(), 0);
}

// The host answers slot 2 only once the GUI thread has run an event (at most 5 s later). (The
// wait of JPGetJobKeyValues needs a job, and adding one has waited already.)
TEST_F(ServerSession, EveryWaitForTheLoaderKeepsTheToolkitsEventsGoing)
{
    struct Case
    {
        const char* call;
        // Makes one call on a server that is still loading. The results are mostly ignored, as the
        // test is about the wait inside the call.
        std::function<void(JPServer&, int32_t handle)> run;
    };
    const Case cases[] = {
        {"AddJob",
         [](JPServer& server, int32_t) {
             server.AddJob(0, &HostList{{L"ID", L"7"}}, nullptr);
         }},
        {"CreateUISession",
         [this](JPServer&, int32_t handle) {
             control.DeleteUISession(control.CreateUISession(handle, 1));
         }},
        {"StartUISession",
         [](JPServer& server, int32_t) { server.EndUISession(server.StartUISession(0)); }},
        {"IsKeyValueConstrained",
         [](JPServer& server, int32_t) {
             // Arrays rather than literals, because SDMKeyValue takes pointers to writable
             // characters.
             wchar_t key[] = L"*Duplex";
             wchar_t value[] = L"None";
             server.IsKeyValueConstrained(1, SDMKeyValue{key, value}, 0);
         }},
        {"GetSheetInfo",
         [](JPServer& server, int32_t) { server.GetSheetInfo(nullptr, nullptr, nullptr); }},
        {"GetControlList",
         [](JPServer& server, int32_t) {
             SDMKeyValueList* list = nullptr;
             server.GetControlList(&list);
             // The list belongs to the caller, who frees it.
             SDMFree(list);
         }},
        {"GetControlInfo",
         [](JPServer& server, int32_t) {
             server.GetControlInfo(L"*Duplex", nullptr, nullptr, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        FakeHost& host = HostOf({Device(L"lx6000")});
        // The time limit keeps a call that waits without running events from hanging the test. The
        // host would then go on by itself and record "held out", which is checked below.
        host.HoldServerData(std::chrono::seconds(5));
        const int32_t handle = control.AddServer(host.Table());
        control.GetServerData(handle);
        host.WaitForServerDataCall();
        // The first event the waiting call lets run releases the loader, so the wait ends early
        // just when events are kept going.
        toolkit.onYield = [&host] { host.ReleaseServerData(); };
        JPServer& server = *control.GetServer(handle);
        c.run(server, handle);
        EXPECT_FALSE(server.IsBusy());
        EXPECT_FALSE(host.WasCalled("GetServerData held out"));
        // The callback refers to this pass's host and must be gone before the server is deleted
        // and the next pass sets up another.
        toolkit.onYield = nullptr;
        control.DeleteServer(handle);
    }
}

TEST_F(ServerSession, SaysOnceWhenAWaitForTheLoaderTakesLong)
{
    FakeHost& host = HostOf({Device(L"lx6000")});
    host.HoldServerData();
    const int32_t handle = control.AddServer(host.Table());
    control.GetServerData(handle);
    host.WaitForServerDataCall();
    const auto start = std::chrono::steady_clock::now();
    toolkit.onYield = [&] {
        // Holds the loader for at least 200 ms, ten times the 20 ms after which the wait should
        // speak up, so a message repeated at that interval would show.
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(200))
            host.ReleaseServerData();
    };
    testing::internal::CaptureStderr();
    // The time passed in says when to report, not when to give up; the wait lasts until the loader
    // is done.
    control.GetServer(handle)->WaitUntilLoaded(std::chrono::milliseconds(20));
    const std::string said = testing::internal::GetCapturedStderr();
    toolkit.onYield = nullptr;
    // The whole output is compared, so a second message would fail the test.
    EXPECT_EQ(said, "JPServer " + std::to_string(handle) + ": still waiting for the loader\n");
}

TEST_F(ServerSession, LendsTheDeviceModelToOneUISessionAtATimeAndResetsItAtTheEnd)
{
    FakeHost& host = HostOf({Device(L"lx6000")});
    JPServer& server = Begin(host);
    QnControlInfo* first = server.StartUISession(0);
    ASSERT_EQ(first, server.GetModel(0));
    // The device model is on loan, so this session gets one of its own.
    QnControlInfo* second = server.StartUISession(0); // while the first still works on it
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    ASSERT_EQ(first->SetControlCurrentSetting(L"*PageSize", L"Letter"), kModelResultOk);
    // Ending the second session must not reset the model the first still works on, so Letter has
    // to remain.
    server.EndUISession(second);
    CStdStr<wchar_t> pageSize;
    first->GetControlCurrentSetting(L"*PageSize", pageSize);
    EXPECT_EQ(pageSize, L"Letter");
    server.EndUISession(first);
    // Ending the session that borrowed the device model puts its settings back. The pointer stays
    // valid because the server keeps the model and lends it again below.
    first->GetControlCurrentSetting(L"*PageSize", pageSize);
    EXPECT_NE(pageSize, L"Letter");
    EXPECT_EQ(server.StartUISession(0), first);
    // The second session's model was not added to the device models.
    EXPECT_EQ(server.GetModelCount(), 1u);
}

TEST_F(ServerSession, GivesPCLJobsAModelOfTheirOwnPerUISession)
{
    // One ordinary device at index 0, then the PCL file, which gets the next index, 1.
    FakeHost& host = HostOf({}, WithText(ServerDocument({Device(L"lx6000")}, L"en", L"jdoe", L"KRD",
                                                   {Device(L"pcl")})));
    JPServer& server = Begin(host);
    server.AddJob(0, &HostList{{L"ID", L"7"}, {L"pdl", L"pcl"}}, nullptr);
    // Starts at -1 so that the job's position, 1 for the second job, must come from the call.
    int32_t index = -1;
    // The pjl job asks for device index 0 but is given 1: its page language outweighs the index.
    server.AddJob(0, &HostList{{L"ID", L"8"}, {L"pdl", L"pjl"}, {L"device index", L"0"}}, &index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(server.GetJob(0)->m_nDeviceIndex, 1);
    EXPECT_EQ(server.GetJob(1)->m_nDeviceIndex, 1);
    EXPECT_EQ(server.GetJobDevIndex(), 1);

    // Loads are counted from here, so those made by Begin and the jobs do not matter.
    const int loadsBefore = TestDevices::LoadCount();
    QnControlInfo* own = server.StartUISession(1);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetPdl(), PdlPcl);
    EXPECT_NE(server.StartUISession(1), own); // a new one for every UI session
    // Two UI sessions, two loads: a PCL model is read anew instead of being shared.
    EXPECT_EQ(TestDevices::LoadCount(), loadsBefore + 2);
    EXPECT_EQ(server.GetModelCount(), 1u);
    server.EndUISession(own);
}

TEST_F(ServerSession, HasNoModelForADeviceIndexBeyondItsDevices)
{
    FakeHost& host = HostOf({Device(L"lx6000")});
    JPServer& server = Begin(host);
    // One below the range, the first index past the single device, and two far beyond it. They
    // give no model and no file name, while GetValidDevIndex falls back to device 0.
    for (int32_t device : {-1, 1, 9, INT32_MAX}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(server.StartUISession(device), nullptr);
        EXPECT_EQ(server.GetFileFromDevIndex(device), L"");
        EXPECT_EQ(server.GetValidDevIndex(device), 0);
    }
}

TEST_F(ServerSession, ReadsAndUpdatesTheDefaultsOfValidDevices)
{
    FakeHost& host = HostOf({Device(L"lx6000"), Device(L"lx6000")});
    JPServer& server = Begin(host);
    server.UpdateDefaultUnit(1, KeyValue(L"*QnCustomPageSizeUnits", L"MM"));
    // There is no device 5, so the update is dropped and not applied to device 0, which still has
    // Point below. Reading is different: a bad index gives the record of device 0.
    server.UpdateDefaultUnit(5, KeyValue(L"*QnCustomPageSizeUnits", L"Inch"));
    server.UpdateDefaultUnit(0, KeyValue(L"*Missing", L"Inch"));
    auto unitOf = [&server](int32_t device) {
        return StrUtl::GetValue(server.GetServerDefaults(device), L"*QnCustomPageSizeUnits");
    };
    EXPECT_EQ(unitOf(1), L"MM");
    EXPECT_EQ(unitOf(0), L"Point");
    EXPECT_EQ(unitOf(5), L"Point"); // device 0's
    EXPECT_TRUE(server.GetInstallableOptions(-3).empty());
}

TEST_F(ServerSession, HandsJobSettingsOutWithoutStarsAndWithMarkersDoubled)
{
    FakeHost& host = HostOf({Device(L"lx6000")});
    JPServer& server = Begin(host);
    // The keys come with and without a star, and the values cover the marker inside a text, the
    // marker alone and a null.
    server.AddJob(0,
                  &HostList{{L"ID", L"1041"},
                            {L"*PageSize", L"A4"},
                            {L"Duplex", L"xEFBBBFyEFBBBF"},
                            {L"*QnTintwellMode", L"EFBBBF"},
                            {L"note", nullptr}},
                  nullptr);
    wchar_t* id = nullptr;
    SDMKeyValueList* settings = nullptr;
    server.JPGetJobKeyValues(0, &id, &settings);
    ASSERT_NE(id, nullptr);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(std::wstring(id), L"1041");
    // Inside a longer value each EFBBBF is written twice, so "xEFBBBFyEFBBBF" grows by two
    // markers. A value that is nothing but the marker stays as it is, and a null becomes an empty
    // string.
    const PairList expected = {{L"ID", L"1041"},
                               {L"PageSize", L"A4"},
                               {L"Duplex", L"xEFBBBFEFBBBFyEFBBBFEFBBBF"},
                               {L"QnTintwellMode", L"EFBBBF"},
                               {L"note", L""}};
    EXPECT_EQ(Pairs(settings), expected);
    // Both the id and the list are the caller's to free.
    SDMFree(id);
    SDMFree(settings);

    wchar_t* untouched = nullptr;
    // The one job has index 0, so 1 and -1 are out of range and the pointer keeps its null.
    server.JPGetJobKeyValues(1, &untouched, nullptr);
    server.JPGetJobKeyValues(-1, &untouched, nullptr);
    EXPECT_EQ(untouched, nullptr);
}

TEST_F(ServerSession, KeepsLockedKeysWithStarsAndWatermarksInTheFirstJob)
{
    FakeHost& host = HostOf({Device(L"lx6000")});
    JPServer& server = Begin(host);
    SDMKeyValueList* none = nullptr;
    server.JPGetWatermarks(&none);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->nCount, 0); // an empty list without a job
    SDMFree(none);
    // With no job there is nowhere to keep this mark; the list read at the end holds just those
    // set later.
    server.JPSetWatermarks(&HostList{{L"x", L"1,2,Draft"}});

    server.AddJob(0, &HostList{{L"ID", L"1"}}, nullptr);
    server.AddJob(0, &HostList{{L"ID", L"2"}}, nullptr);
    // The keys alone count, so a value may be any text or null. A missing star is added and an
    // existing one is not doubled.
    server.JPSetLockedKeys(&HostList{{L"PageSize", L"ignored"}, {L"*Duplex", nullptr}}, 0);
    EXPECT_EQ(server.GetJob(0)->m_lockedKeys,
              (std::vector<CStdStr<wchar_t>>{L"*PageSize", L"*Duplex"}));
    // The keys given here are dropped. The marks come back numbered from 0 in the order they were
    // set, so a null key does no harm.
    server.JPSetWatermarks(&HostList{{L"a", L"w1"}, {L"b", L"w2"}, {nullptr, L"w3"}});

    SDMKeyValueList* locked = nullptr;
    server.JPGetLockedKeys(0, &locked);
    ASSERT_NE(locked, nullptr);
    // On the way out the stars are taken off again and the values are null, which Pairs shows as
    // "<null>".
    EXPECT_EQ(Pairs(locked), (PairList{{L"PageSize", L"<null>"}, {L"Duplex", L"<null>"}}));
    SDMKeyValueList* watermarks = nullptr;
    server.JPGetWatermarks(&watermarks);
    ASSERT_NE(watermarks, nullptr);
    EXPECT_EQ(Pairs(watermarks), (PairList{{L"0", L"w1"}, {L"1", L"w2"}, {L"2", L"w3"}}));
    SDMFree(locked);
    SDMFree(watermarks);

    SDMKeyValueList* absent = nullptr;
    // Index 2 is one past the second job, so no list is made, unlike the empty one for watermarks
    // without a job.
    server.JPGetLockedKeys(2, &absent);
    EXPECT_EQ(absent, nullptr);
}

TEST_F(ServerSession, StartsANewJobListOnceAUISessionEnded)
{
    FakeHost& host = HostOf({Device(L"lx6000")});
    JPServer& server = Begin(host);
    server.AddJob(0, &HostList{{L"ID", L"1"}}, nullptr);
    server.AddJob(0, &HostList{{L"ID", L"2"}}, nullptr);
    // Starting and ending a UI session at once is enough to mark the job list as finished.
    server.EndUISession(server.StartUISession(0));
    EXPECT_EQ(server.GetJobCount(), 2); // readable until the next job comes
    server.AddJob(0, &HostList{{L"ID", L"3"}}, nullptr);
    // The count is 1 and not 3: the new job first cleared the two old ones.
    ASSERT_EQ(server.GetJobCount(), 1);
    EXPECT_EQ(server.GetJob(0)->m_strID, L"3");
}

TEST_F(ServerSession, ClearsVDPAndPreviewOfJobsTheServerDoesNotOfferThemFor)
{
    FakeHost& host = HostOf({Device(L"lx6000")},
                       WithFeatures({{L"NoVDPImposeUI_ForLL1", std::nullopt}}));
    JPServer& server = Begin(host);
    // A looseleaf master in a variable-data language. With the feature NoVDPImposeUI_ForLL1 on the
    // server, its VDP flag has to be cleared.
    server.AddJob(0,
                  &HostList{{L"ID", L"1"},
                            {L"pdl", L"vipp"},
                            {L"is looseleaf master?", L"yes"}},
                  nullptr);
    // A spooled PDF job, whose preview depends on what the server offers.
    server.AddJob(0, &HostList{{L"ID", L"2"}, {L"pdl", L"pdf"}, {L"status", L"done spooling"}},
                  nullptr);
    EXPECT_FALSE(server.GetJob(0)->m_bVDP);
    EXPECT_FALSE(server.GetJob(1)->m_bPreview); // no tabs on this server
}
