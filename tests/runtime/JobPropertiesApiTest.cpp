// The exported job-properties functions as a host calls them, over the module's own control
// data: toolkit start and end, the documented host order, and what unknown handles do.
#include "FakeHost.h"
#include "FakeToolkit.h"
#include "FakeWindow.h"
#include "FolderInEnvironment.h"
#include "TestDevices.h"

#include "JPCtrlData.h"
#include "JPJob.h"
#include "JPServer.h"
#include "propdeck.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Runs each test against a fake toolkit, fake devices and a fake host that serves one device.
// BeginReady opens a session and notes its handle, and the destructor ends the noted sessions and
// then the module, so that a test can stop at any point without leaving either running.
class JobPropertiesApi : public testing::Test
{
protected:

    // The body runs before the members are destroyed, so the fake toolkit and host still exist for
    // the calls made here. Some tests have already called JP1_1DllEnd themselves; their sessions
    // are then ended after it and the function is called a second time, and both have to be
    // harmless.
    ~JobPropertiesApi() override
    {
        for (void* handle : m_handles)
            JP1_1EndSession(handle);
        JP1_1DllEnd();
    }

    // Begins a session and waits, as hosts do, until it is ready.
    void* BeginReady(FakeHost& host)
    {
        void* handle = nullptr;
        EXPECT_EQ(JP1_1BeginSession(host.Table(), &handle), 0u);
        // Noted before the wait, so the destructor ends the session whatever happens later in the
        // test.
        m_handles.push_back(handle);
        // Zero means not ready yet. An unknown handle answers 1, as a test below checks, so this
        // loop also ends if the session could not begin.
        while (JP1_1IsServerReady(handle) == 0)
            std::this_thread::yield();
        return handle;
    }

    // Members are built in this order and destroyed in reverse, so the environment is redirected
    // before the toolkit, devices and host exist and restored after they are gone.
    FolderInEnvironment preferences{"XDG_CONFIG_HOME"};
    FakeToolkit toolkit;
    TestDevices devices;
    FakeHost host{ServingDocument(ServerDocument({Device(L"lx6000")}))};
    std::vector<void*> m_handles;
};

// The list points into the vector's storage, so the vector must outlive the list and must not grow
// while it is in use. The non-const reference also keeps a temporary from being passed.
SDMKeyValueList ListOf(std::vector<SDMKeyValue>& entries)
{
    return SDMKeyValueList{entries.data(), static_cast<int32_t>(entries.size())};
}

// The structure wants writable pointers, so the cast drops the const of the literals. It holds
// only for calls that do not write through them; a test that checks for such writes uses arrays
// instead.
SDMKeyValue Entry(const wchar_t* key, const wchar_t* value)
{
    return SDMKeyValue{const_cast<wchar_t*>(key), const_cast<wchar_t*>(value)};
}

} // namespace

// With no toolkit running, the module starts one with the first session and has to shut down the
// same one at the end.
TEST_F(JobPropertiesApi, StartsAndEndsTheToolkitForAHostWithoutOne)
{
    BeginReady(host);
    EXPECT_EQ(toolkit.calls, (std::vector<std::string>{"StartEntry", "CallOnInit",
                                                       "AddImageHandler JPEG",
                                                       "AddImageHandler PNG"}));
    toolkit.calls.clear();
    EXPECT_EQ(JP1_1DllEnd(), 0u);
    // The cleanup call is expected alone: the handlers are not removed one by one when the module
    // ends the whole toolkit.
    EXPECT_EQ(toolkit.calls, std::vector<std::string>{"CleanUpEntry"});
    EXPECT_FALSE(toolkit.hasApp);

    toolkit.calls.clear();
    // The end must also reset what the module remembers about its start, or this session would run
    // without a toolkit.
    BeginReady(host);
    EXPECT_EQ(toolkit.calls.front(), "StartEntry"); // everything again
    EXPECT_EQ(toolkit.handlers.size(), 2u);
}

TEST_F(JobPropertiesApi, LeavesAHostsOwnToolkitRunning)
{
    // The host already has its application and one of the two handlers, so the only thing left for
    // the module to add is PNG.
    toolkit.hasApp = true;
    toolkit.handlers = {"JPEG"};
    BeginReady(host);
    BeginReady(host);
    // Two sessions were begun and still one call is expected, because the setup runs once and not
    // per session.
    EXPECT_EQ(toolkit.calls, std::vector<std::string>{"AddImageHandler PNG"});
    toolkit.calls.clear();
    JP1_1DllEnd();
    // Only the handler the module added is taken away. Removing JPEG as well would break the image
    // support of the host.
    EXPECT_EQ(toolkit.calls, std::vector<std::string>{"RemoveImageHandler PNG"});
    EXPECT_TRUE(toolkit.hasApp);
    EXPECT_EQ(toolkit.handlers, std::set<std::string>{"JPEG"});
}

TEST_F(JobPropertiesApi, LeavesTheHandlersOfAToolkitTheHostStartsAfterTheModulesEnded)
{
    // This first run adds both handlers itself. If the module still remembered them after its end,
    // the second run would remove the ones that by then belong to the host.
    BeginReady(host);
    JP1_1DllEnd();
    toolkit.hasApp = true;
    toolkit.handlers = {"JPEG", "PNG"};
    toolkit.calls.clear();
    BeginReady(host);
    JP1_1DllEnd();
    EXPECT_TRUE(toolkit.calls.empty());
    EXPECT_EQ(toolkit.handlers.size(), 2u);
}

// After a failed start there is no CallOnInit, but the handlers are added all the same. At the end
// they are removed one by one, and no CleanUpEntry is expected because nothing was started.
TEST_F(JobPropertiesApi, RunsHeadlessWhenTheToolkitCannotStart)
{
    toolkit.canStart = false;
    BeginReady(host);
    EXPECT_EQ(toolkit.calls, (std::vector<std::string>{"StartEntry", "AddImageHandler JPEG",
                                                       "AddImageHandler PNG"}));
    toolkit.calls.clear();
    JP1_1DllEnd();
    EXPECT_EQ(toolkit.calls, (std::vector<std::string>{"RemoveImageHandler JPEG",
                                                       "RemoveImageHandler PNG"}));
}

TEST_F(JobPropertiesApi, FollowsTheHostOrderAndHandsEveryBlockBack)
{
    void* handle = BeginReady(host);
    // Preset to a value that is no count, so that the 0 read back must have been written by the
    // call.
    int32_t count = -1;
    JP1_1GetJobCount(handle, &count);
    EXPECT_EQ(count, 0);

    int32_t first = -1;
    int32_t second = -1;
    const JPUIInfo info{"Jobs", "", 0x2000};
    // The later steps use both ids, so the test stops here if one is not given. The ids are the
    // lowest free slots, 0 and 1, which leaves slot 2 for the tag checked on the job.
    ASSERT_EQ(JP1_1BeginUISession(handle, &info, 1, &first), 0u);
    ASSERT_EQ(JP1_1BeginUISession(handle, &info, 1, &second), 0u);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NE(GetControlData(1), nullptr);

    std::vector<SDMKeyValue> job = {Entry(L"ID", L"1041"), Entry(L"*PageSize", L"A4")};
    const SDMKeyValueList jobList = ListOf(job);
    EXPECT_EQ(JP1_1SetJobKeyValues(handle, &jobList), 0u);
    // A lock needs only its key, so the value may be null.
    std::vector<SDMKeyValue> locks = {Entry(L"PageSize", nullptr)};
    const SDMKeyValueList lockList = ListOf(locks);
    EXPECT_EQ(JP1_1SetJobLockedKeys(handle, &lockList), 0u);
    JP1_1GetJobCount(handle, &count);
    EXPECT_EQ(count, 1);
    // The job is tagged with the lowest UI-session slot free when it came.
    EXPECT_EQ(GetGlobalData()->GetServer(0)->GetJob(0)->m_nUISessionID, 2);

    wchar_t* id = nullptr;
    SDMKeyValueList* settings = nullptr;
    SDMKeyValueList* locked = nullptr;
    SDMKeyValueList* watermarks = nullptr;
    JP1_1GetJobKeyValues(handle, 0, &id, &settings);
    JP1_1GetJobLockedKeys(handle, &locked);
    JP1_1GetWatermarks(handle, &watermarks);
    // The four blocks are read below, so a null one has to end the test rather than crash it.
    ASSERT_NE(id, nullptr);
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(locked, nullptr);
    ASSERT_NE(watermarks, nullptr);
    EXPECT_EQ(std::wstring(id), L"1041");
    ASSERT_EQ(settings->nCount, 2);
    // The job was handed in with *PageSize; the key comes back without its leading '*'.
    EXPECT_EQ(std::wstring(settings->pKeyValues[1].szKey), L"PageSize");
    ASSERT_EQ(locked->nCount, 1);
    EXPECT_EQ(std::wstring(locked->pKeyValues[0].szKey), L"PageSize");
    // JP1_1Free takes the address of the caller's pointer, because it clears the pointer as well
    // as freeing the block. That is why each variable is passed by address and checked for null
    // afterwards.
    for (void** block : {reinterpret_cast<void**>(&id), reinterpret_cast<void**>(&settings),
                         reinterpret_cast<void**>(&locked),
                         reinterpret_cast<void**>(&watermarks)}) {
        EXPECT_EQ(JP1_1Free(block), 0u);
        EXPECT_EQ(*block, nullptr);
    }

    // Ending takes the session handle, whereas deleting takes the number of one UI session, so
    // each of the two slots needs its own call.
    EXPECT_EQ(JP1_1EndUISession(handle), 0u);
    EXPECT_EQ(JP1_1DeleteUISession(first), 0u);
    EXPECT_EQ(JP1_1DeleteUISession(second), 0u);
    EXPECT_EQ(GetControlData(first), nullptr);
    // Reaches zero only if the four blocks freed above and those used inside the calls have all
    // gone back to the host.
    EXPECT_EQ(host.OutstandingBlocks(), 0);
}

TEST_F(JobPropertiesApi, TagsJobsWithMinusOneWhileEveryUISessionSlotIsTaken)
{
    void* handle = BeginReady(host);
    // Ten sessions take the slots 0 to 9, which is all there are.
    for (int32_t slot = 0; slot < 10; ++slot) {
        int32_t id = -1;
        ASSERT_EQ(JP1_1BeginUISession(handle, nullptr, 1, &id), 0u);
    }
    // Starts as 0, which would be a valid slot, so the -1 shows that a refused call overwrites the
    // id.
    int32_t refused = 0;
    EXPECT_EQ(JP1_1BeginUISession(handle, nullptr, 1, &refused), 1u);
    EXPECT_EQ(refused, -1);
    // A null list still adds a job, and this one finds no free slot to be tagged with.
    JP1_1SetJobKeyValues(handle, nullptr);
    EXPECT_EQ(GetGlobalData()->GetServer(0)->GetJob(0)->m_nUISessionID, -1);
    // The destructor of the fixture ends only the server sessions, so the slots are given back
    // here by number.
    for (int32_t slot = 0; slot < 10; ++slot)
        JP1_1DeleteUISession(slot);
}

TEST_F(JobPropertiesApi, EndsAWindowThatCannotOpenAsCancelled)
{
    void* handle = BeginReady(host);
    // Neither a success nor the cancelled code 1, so it shows whether the call wrote a result. The
    // call itself still returns 0 when no window opens; only the return code tells the host.
    JPRETURN_CODE returnCode = 7;
    EXPECT_EQ(JP1_1OpenUI(handle, nullptr, 1, nullptr, &returnCode), 0u);
    EXPECT_EQ(returnCode, 1);
    returnCode = 7;
    EXPECT_EQ(JP1_1OpenMixedMediaUI(handle, nullptr, 6, false, nullptr, &returnCode), 0u);
    EXPECT_EQ(returnCode, 1);
    EXPECT_EQ(GetControlData(0), nullptr); // the open calls delete their sessions

    returnCode = 7;
    // With an unknown handle the call itself fails, and the caller's return code stays at 7.
    EXPECT_EQ(JP1_1OpenTintwellUI(reinterpret_cast<void*>(intptr_t{5}), nullptr, 1, nullptr,
                                  &returnCode),
              1u);
    EXPECT_EQ(returnCode, 7);
}

TEST_F(JobPropertiesApi, OpensTheMixedMediaWindowTheFlagAsksForWhateverTheScope)
{
    // Has to exist before the calls below, since it records the windows they build.
    FakeWindowFactory windows({});
    void* handle = BeginReady(host);
    for (const bool flag : {true, false}) {
        JPRETURN_CODE returnCode = 7;
        EXPECT_EQ(JP1_1OpenMixedMediaUI(handle, nullptr, 1, flag, nullptr, &returnCode), 0u);
    }
    std::vector<std::string> built;
    for (const std::string& call : windows.Calls()) {
        // A search from the back limited to position 0 tests for the prefix; other recorded calls
        // are skipped.
        if (call.rfind("CreateUI ", 0) == 0)
            built.push_back(call);
    }
    // Scope 1 alone would give the job-management window (UI type 0).
    EXPECT_EQ(built, (std::vector<std::string>{"CreateUI 4", "CreateUI 5"}));
}

TEST_F(JobPropertiesApi, IgnoresUnknownHandles)
{
    void* unknown = reinterpret_cast<void*>(intptr_t{5});
    // The low 32 bits of this value are zero, so code that narrows the handle to a 32-bit index
    // would mistake it for handle 0.
    void* beyond = reinterpret_cast<void*>(intptr_t{1} << 40);
    for (void* handle : {unknown, beyond, reinterpret_cast<void*>(intptr_t{-1})}) {
        // Ready is the answer even for an unknown handle, so that a host waiting in a loop is not
        // stuck forever.
        EXPECT_EQ(JP1_1IsServerReady(handle), 1u);
        EXPECT_EQ(JP1_1EndSession(handle), 0u);
        EXPECT_EQ(JP1_1EndUISession(handle), 0u);
        int32_t id = 3;
        EXPECT_EQ(JP1_1BeginUISession(handle, nullptr, 1, &id), 1u);
        EXPECT_EQ(id, -1);
        // Unlike the id above, which is set to -1, the count is left alone although the call
        // returns 0. A caller therefore has to preset it.
        int32_t count = 42;
        EXPECT_EQ(JP1_1GetJobCount(handle, &count), 0u);
        EXPECT_EQ(count, 42);
        wchar_t* jobID = nullptr;
        SDMKeyValueList* list = nullptr;
        EXPECT_EQ(JP1_1GetJobKeyValues(handle, 0, &jobID, &list), 0u);
        EXPECT_EQ(JP1_1GetJobLockedKeys(handle, &list), 0u);
        EXPECT_EQ(JP1_1GetWatermarks(handle, &list), 0u);
        EXPECT_EQ(JP1_1SetJobKeyValues(handle, nullptr), 0u);
        EXPECT_EQ(jobID, nullptr);
        EXPECT_EQ(list, nullptr);
    }
    // One below and one above the valid slots 0 to 9.
    EXPECT_EQ(GetControlData(-1), nullptr);
    EXPECT_EQ(GetControlData(10), nullptr);
}

TEST_F(JobPropertiesApi, SetsThePairForTheJobAndLeavesTheCallersPairAsItWas)
{
    void* handle = BeginReady(host);
    std::vector<SDMKeyValue> job = {Entry(L"ID", L"5"), Entry(L"Duplex", L"DuplexNoTumble")};
    const SDMKeyValueList jobList = ListOf(job);
    JP1_1SetJobKeyValues(handle, &jobList);
    // Real arrays rather than literals, so that a write by the module would be legal and would
    // show in the checks at the end.
    wchar_t key[] = L"*Duplex";
    wchar_t value[] = L"None";
    const SDMKeyValue pair{key, value};
    EXPECT_EQ(IsKeyValueConstrained(handle, nullptr, 1, &pair, 0, false), 0u);
    // Without a display the pair is set without a window; nothing refused it.
    EXPECT_EQ(IsKeyValueConstrained(handle, nullptr, 1, &pair, 0, true), 1u);
    // Without a pair there is nothing to set, so the result is 0 even with the last argument true.
    EXPECT_EQ(IsKeyValueConstrained(handle, nullptr, 1, nullptr, 0, true), 0u);
    EXPECT_EQ(std::wstring(pair.szKey), L"*Duplex");
    EXPECT_EQ(std::wstring(pair.szValue), L"None");
    EXPECT_EQ(GetControlData(0), nullptr);

    wchar_t* id = nullptr;
    SDMKeyValueList* settings = nullptr;
    ASSERT_EQ(JP1_1GetJobKeyValues(handle, 0, &id, &settings), 0u);
    ASSERT_NE(settings, nullptr);
    std::vector<std::pair<std::wstring, std::wstring>> saved;
    for (int32_t i = 0; i < settings->nCount; ++i)
        saved.emplace_back(settings->pKeyValues[i].szKey, settings->pKeyValues[i].szValue);
    // Exactly one pair is expected: None has replaced DuplexNoTumble, and *Duplex was matched to
    // Duplex instead of being added beside it.
    EXPECT_EQ(saved, (std::vector<std::pair<std::wstring, std::wstring>>{{L"Duplex", L"None"}}));
    JP1_1Free(reinterpret_cast<void**>(&id));
    JP1_1Free(reinterpret_cast<void**>(&settings));
}

TEST_F(JobPropertiesApi, FreesOnlyBlocksOfItsOwn)
{
    // An array on the stack stands for memory the module did not allocate. Passing it to a real
    // free would corrupt the process, so the call has to recognise it and leave it alone.
    wchar_t foreign[] = L"host's";
    void* block = foreign;
    EXPECT_EQ(JP1_1Free(&block), 0u);
    EXPECT_EQ(std::wstring(foreign), L"host's");
    // Both a pointer that is null and a missing address are accepted.
    void* none = nullptr;
    EXPECT_EQ(JP1_1Free(&none), 0u);
    EXPECT_EQ(JP1_1Free(nullptr), 0u);
}
