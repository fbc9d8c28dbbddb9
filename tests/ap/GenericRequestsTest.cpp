// The gateway's generic requests: each wrapper's request name and record, the records the
// gateway builds itself, and the request mutex held through a blocking wait.
#include "comm/requests/import/CDataImportFiles.h"
#include "text/CDisplayStringQuery.h"
#include "comm/requests/import/CImportJobsData.h"
#include "comm/requests/jobattributes/CSetJobProperties.h"
#include "gateway/GenericRequestRecords.h"
#include "ServerCommFixture.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace {

using namespace servercomm;
using Access = CApplicationProcessorTestAccess;
using std::chrono::milliseconds;

// Calls the transaction again in every cycle.
const StepFunctor StepDone = [](CUserRequest& request) {
    // This is the progress of the step, not m_nProgress, which ends the whole request when a
    // transaction sets it to 100.
    request.m_nStepProgress = 100;
    return kApOk;
};

// Answers null for a request without a payload and for a payload of another kind, because
// dynamic_cast gives null in both cases. The record comes back untyped, so the caller must know
// which type belongs to the request name.
void* RecordOf(const CUserRequest& request)
{
    const auto* payload = dynamic_cast<const CDataTransGeneric*>(request.m_pTransData.get());
    return payload != nullptr ? payload->m_pData : nullptr;
}

// A gateway whose request names finish at once, each noting its name and record.
class GenericRequests : public testing::Test
{
protected:
    // A failed ASSERT leaves this helper but not the test that called it. Without an encoding the
    // settings keep their default.
    void Start(const wchar_t* encoding = nullptr)
    {
        stAppSettings settings;
        if (encoding != nullptr)
            settings.m_strEncoding = encoding;
        ASSERT_EQ(m_gateway.Initialize(kCommProtocolConcord, &settings), kApOk);
    }

    // Binds a request name to a transaction that ends in its first call. The transaction runs on
    // the gateway's request thread after this function has returned, so it keeps its own copies of
    // the name and of `look`.
    void Record(const std::wstring& name, std::function<void(CUserRequest&)> look = {})
    {
        Access::AddRequestName(
            m_gateway, name,
            [this, name, look](CUserRequest& request) {
                // Runs before the request is marked as finished, so whatever `look` writes is
                // complete by the time a blocking caller gets its answer. It runs outside the
                // mutex and must not count on that for its own data.
                if (look)
                    look(request);
                std::lock_guard<std::mutex> lock(m_mutex);
                m_queued.emplace_back(name, RecordOf(request));
                // At 100 the request counts as finished, which releases a blocking caller.
                request.m_nProgress = 100;
                return kApOk;
            },
            &NoStep, &NoStep);
    }

    // Returns a copy made under the lock, since the request thread may add entries while the test
    // compares.
    std::vector<std::pair<std::wstring, void*>> Queued()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_queued;
    }

    std::mutex m_mutex;
    std::vector<std::pair<std::wstring, void*>> m_queued;  // guarded by m_mutex
    CApplicationProcessor m_gateway;  // last: its request thread ends before the rest goes
};

// Turns the address of one byte into a pointer of the type a wrapper expects. No Record exists
// there, so the pointer may be passed on and compared but never read through.
template <typename Record> Record* At(std::vector<char>& records, std::size_t index)
{
    return static_cast<Record*>(static_cast<void*>(&records[index]));
}

TEST_F(GenericRequests, EveryWrapperQueuesItsNameWithItsRecord)
{
    Start();
    using Call = std::function<int32_t(CApplicationProcessor&, std::vector<char>&, std::size_t)>;
    // The name is the one the request is queued under, which is not always the wrapper's:
    // ReorderJobs queues "ReorderCalderJobs" and GetServerAttributes queues
    // "GetScanServerAttributes".
    struct Row
    {
        const wchar_t* name;
        bool hasRecord;
        Call call;
    };
// The lambda captures nothing and gets the row's index as an argument, so it hands over the very
// byte that the test later expects for that row. The false asks for a call that doesn't block.
#define ROW(operation, type, name)                                                                 \
    Row                                                                                            \
    {                                                                                              \
        name, true, [](CApplicationProcessor& g, std::vector<char>& r, std::size_t i) {            \
            return g.operation(Server, At<type>(r, i), false);                                     \
        }                                                                                          \
    }
// For wrappers without a record; the request must then carry a null one.
#define BARE(operation, name)                                                                      \
    Row                                                                                            \
    {                                                                                              \
        name, false, [](CApplicationProcessor& g, std::vector<char>&, std::size_t) {               \
            return g.operation(Server, false);                                                     \
        }                                                                                          \
    }
    const std::vector<Row> rows = {
        ROW(SFTPValidate, CDataSFTPValidation, L"SFTPValidate"),
        ROW(GetAddressBook, CDataAddressBook, L"GetAddressBook"),
        ROW(GetUserList, CDataUserList, L"GetUserList"),
        ROW(ImportMailBoxJobs, CDataImportJob, L"ImportMailBoxJobs"),
        ROW(GetServerFileNames, CDataServerFileNames, L"GetServerFileNames"),
        ROW(GetServerAttributes, CDataScanServerAttributes, L"GetScanServerAttributes"),
        ROW(GetMailBoxObjectList, CDataMailBoxObjectList, L"GetMailBoxObjectList"),
        ROW(DeleteMailBoxObject, CDataDeleteObject, L"DeleteMailBoxObject"),
        ROW(GetMailBoxObjectAttributes, CDataObjectAttributes, L"GetMailBoxObjectAttributes"),
        ROW(UnShareMailBoxObject, CDataShareUnShareObject, L"UnShareMailBoxObject"),
        ROW(ShareMailBoxObject, CDataShareUnShareObject, L"ShareMailBoxObject"),
        ROW(RenameMailBoxObject, CDataRenameObject, L"RenameMailBoxObject"),
        ROW(ConcatenateMailBoxJobs, CDataConcatenateJobs, L"ConcatenateMailBoxJobs"),
        ROW(AquireScannedImage, CDataScanRetrieval, L"AcquireScannedImage"),
        ROW(InitiateScan, CDataScanInitiation, L"InitiateScan"),
        ROW(GetMailBoxJobList, CDataScanJobList, L"GetMailBoxJobListTransaction"),
        ROW(GetJobLog, int, L"RetrieveJobLog"),
        BARE(ClearJobLog, L"ClearJobLog"),
        ROW(GetJobsOrderList, CDataJobOrderInfo, L"GetJobOrderList"),
        ROW(ReorderJobs, CDataReorderJobs, L"ReorderCalderJobs"),
        ROW(UnarchiveFiles, UnarchiveJobInfo, L"UnarchiveJob"),
        ROW(DeleteJobsWithStatus, CDataDeleteJobs, L"DeleteJobsTansaction"),
        ROW(ArchiveFiles, ArchiveJobInfo, L"ArchiveFiles"),
        Row{L"GetLocalArchivedFiles", true,
            [](CApplicationProcessor& g, std::vector<char>& r, std::size_t i) {
                // With 1 the listing goes to the local request name, with 0 in the row below to
                // the remote one. The record is passed on in both.
                return g.GetArchivedFiles(Server, L"unused", 1, At<CDataImportArchiveJob>(r, i),
                                          false);
            }},
        Row{L"RemoteArchivedFiles", true,
            [](CApplicationProcessor& g, std::vector<char>& r, std::size_t i) {
                return g.GetArchivedFiles(Server, L"", 0, At<CDataImportArchiveJob>(r, i), false);
            }},
        Row{L"SetJobProperties", true,
            [](CApplicationProcessor& g, std::vector<char>& r, std::size_t i) {
                // A record made by the caller is queued as it is, so the same address has to
                // arrive and the text given next to it plays no part.
                return g.SetJobProperties(Server, L"ignored", At<CSetJobProperties>(r, i), false);
            }},
        ROW(SetServerFile, CDataFileTransfer, L"SetServerFile"),
        ROW(GetServerFile, CDataFileTransfer, L"GetServerFile"),
        ROW(GetKeysOptionsOutsidePPD, CDataDeviceKeys, L"GetKeysOptionsOutsidePPD"),
        ROW(GetKeysDefaultValues, CDataDeviceKeysDefaultValues, L"GetKeysDefaultValues"),
        ROW(GetDeviceKeys, CDataDeviceKeys, L"GetDeviceKeys"),
        ROW(PrintAlignmentConfirmPage, CDataTrayAlignment, L"PrintAlignmentConfirmPage"),
        ROW(PrintAlignmentPageDuplex, CDataTrayAlignment, L"PrintAlignmentPageDuplex"),
        ROW(PrintAlignmentPage, CDataTrayAlignment, L"PrintAlignmentPage"),
        ROW(SetAlignmentValues, CDataTrayAlignment, L"SetAlignmentValues"),
        ROW(SetAlignmentValuesDuplex, CDataTrayAlignment, L"SetAlignmentValuesDuplex"),
        ROW(PrintPages, CDataPrintPages, L"PrintPages"),
        ROW(GetPrintPages, CDataPrintPages, L"GetPrintPages"),
        BARE(ResumePrinting, L"ResumePrinting"),
        BARE(SuspendPrinting, L"SuspendPrinting"),
        BARE(RebootServer, L"RebootServer"),
        BARE(RestartServer, L"RestartServer"),
        ROW(GetDataGlobalResources, CDataGlobalResources, L"GetDataGlobalResources"),
        ROW(GetDataConsumables, CDataConsumables, L"GetDataConsumables"),
        ROW(GetDataTrayAlignment, CDataTrayAlignment, L"GetDataTrayAlignment"),
        ROW(ModifyTabTemplate, CDataTabTemplates, L"ModifyTabTemplate"),
        ROW(DeleteTabTemplate, CDataTabTemplates, L"DeleteTabTemplate"),
        ROW(AddTabTemplate, CDataTabTemplates, L"AddTabTemplate"),
        ROW(GetDataTabTemplates, CDataTabTemplates, L"GetDataTabTemplates"),
        ROW(ModifyVirtualPrinter, CDataVirtualPrinter, L"ModifyVirtualPrinter"),
        ROW(DeleteVirtualPrinter, CDataVirtualPrinter, L"DeleteVirtualPrinter"),
        ROW(AddVirtualPrinter, CDataVirtualPrinter, L"AddVirtualPrinter"),
        ROW(GetDirectoryItems, CDataFileSystemItem, L"GetDirectoryItems"),
    };
#undef ROW
#undef BARE
    ASSERT_EQ(rows.size(), 53u) << "52 operations, the archive listing under both names";
    // One byte per row is enough to give each row an address of its own. The vector keeps its size
    // from here on, so the addresses stay valid.
    std::vector<char> records(rows.size());
    // All names are bound before the first call, because a request starts as soon as the gateway
    // gets to it.
    for (const Row& row : rows)
        Record(row.name);

    std::vector<std::pair<std::wstring, void*>> expected;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << rows[i].name);
        const int32_t id = rows[i].call(m_gateway, records, i);
        EXPECT_GT(id, 0) << "not blocking: the request's ID";
        // Names and records are compared in the order of the calls, so this test also relies on
        // the requests being run in the order they were queued.
        expected.emplace_back(rows[i].name, rows[i].hasRecord ? &records[i] : nullptr);
    }
    // The calls above return with an ID and not with a result, so the test has to wait until the
    // last transaction has noted itself.
    ASSERT_TRUE(WaitUntil([&] { return Queued().size() == rows.size(); }));
    EXPECT_EQ(Queued(), expected);
}

TEST_F(GenericRequests, NothingIsQueuedBeforeStartUp)
{
    // Start() is not called in this test, so the gateway has neither settings nor a request
    // thread. Calls that would block have to return as well instead of waiting for a request that
    // nobody runs.
    CDataImportFiles files;
    CStdStr<wchar_t> text = L"untouched";
    EXPECT_EQ(m_gateway.AddRequestWithData(Server, "RebootServer", nullptr, false),
              kApNotInitialized);
    EXPECT_EQ(m_gateway.RebootServer(Server, true), kApNotInitialized);
    EXPECT_EQ(m_gateway.GetDirectoryItems(Server, nullptr, false), kApNotInitialized);
    EXPECT_EQ(m_gateway.ImportFiles(Server, files, false), kApNotInitialized);
    EXPECT_EQ(m_gateway.SetJobProperties(Server, L"1", std::vector<KeyValue>{}), kApNotInitialized);
    EXPECT_EQ(m_gateway.ReadDisplayStringFromDataSrc(Server, L"key", L"", text), kApNotInitialized);
    // A refused query must leave the caller's text alone rather than clear it.
    EXPECT_EQ(text, L"untouched");
}

TEST_F(GenericRequests, JobPropertiesTravelInUtf8OrThroughTheConversion)
{
    // The characters take one, two or three bytes in UTF-8: U+00F6 becomes C3 B6 and U+20AC
    // becomes E2 82 AC. A conversion that cuts code points down to single bytes would be noticed.
    const std::vector<KeyValue> pairs = {{L"Gr\u00f6\u00dfe", L"A\u20ac4"}, {L"copies", L"2"}};
    struct Case
    {
        const wchar_t* encoding;
        std::vector<std::string> keys;
        std::vector<std::string> values;
    };
    CApplicationProcessor converter;
    Case converted{L"ISO8859_1", {}, {}};
    // The expectation for the second encoding comes from the gateway's own conversion. The test
    // therefore shows that SetJobProperties goes through that conversion, not which bytes it
    // gives.
    converter.ConvertKeyValues(Server, L"ISO8859_1", pairs, converted.keys, converted.values);
    // The literals are split because a hex escape takes in all hex digits that follow: written in
    // one piece, the "e" after \x9F would become part of the escape.
    const Case cases[] = {
        {L"UTF8",
         {"Gr\xC3\xB6\xC3\x9F"
          "e",
          "copies"},
         {"A\xE2\x82\xAC"
          "4",
          "2"}},
        converted,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.encoding);
        // The encoding is handed over at start-up, so each case needs a gateway of its own.
        CApplicationProcessor gateway;
        stAppSettings settings;
        settings.m_strEncoding = c.encoding;
        ASSERT_EQ(gateway.Initialize(kCommProtocolConcord, &settings), kApOk);
        CSetJobProperties seen;
        Access::AddRequestName(
            gateway, L"SetJobProperties",
            [&seen](CUserRequest& request) {
                // Copies the record, because it belongs to the request and may be gone once the
                // request has ended.
                seen = *static_cast<CSetJobProperties*>(RecordOf(request));
                request.m_nProgress = 100;
                return kApOk;
            },
            &NoStep, &NoStep);
        // This overload builds its record from the pairs and returns after the transaction has
        // run, so `seen` is filled when it is read below.
        EXPECT_EQ(gateway.SetJobProperties(Server, L"j\u00f6b", pairs), kApOk);
        // The job ID is expected in UTF-8 in both cases: the configured encoding applies to the
        // keys and values only.
        EXPECT_EQ(seen.m_sJobId, "j\xC3\xB6"
                                 "b");
        EXPECT_EQ(seen.m_vKeys, c.keys);
        EXPECT_EQ(seen.m_vValues, c.values);
    }
}

TEST_F(GenericRequests, ImportFilesQueuesARecordOfItsOwn)
{
    Start();
    std::vector<std::pair<std::string, std::size_t>> files;
    std::string jobText;
    bool notStarted = false;
    // The function refers to locals of this test. That works because both calls below block until
    // the request has ended.
    Record(L"ImportJobs", [&](CUserRequest& request) {
        auto* record = static_cast<CImportJobsData*>(RecordOf(request));
        jobText = record->m_sJobText;
        // An iterator at the end means that no file has been taken up yet. It has to point into
        // the record's own map, as it is compared with that map's end.
        notStarted = record->m_itCurrent == record->m_mapFiles.end();
        files.clear();
        for (const auto& [path, attributes] : record->m_mapFiles)
            files.emplace_back(path, attributes->GetCHAttributes().size());
    });
    // An import without files is not refused: it is queued with an empty map and still carries the
    // job text.
    CDataImportFiles empty;
    empty.m_strJobText = L"job";
    EXPECT_EQ(m_gateway.ImportFiles(Server, empty, true), kApOk);
    EXPECT_TRUE(notStarted);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(jobText, "job");

    CDataImportFiles two;
    two.m_mapFiles[L"/tmp/b\u00e4.pdf"] = {{L"copies", L"2"}, {L"sides", L"two"}};
    two.m_mapFiles[L"/tmp/a.ps"] = {};
    EXPECT_EQ(m_gateway.ImportFiles(Server, two, true), kApOk);
    EXPECT_TRUE(notStarted);
    // The files come back sorted by path although b was added first. The numbers are the
    // attributes per file, none for a.ps and two for the other, whose name arrives in UTF-8.
    const std::vector<std::pair<std::string, std::size_t>> expected = {{"/tmp/a.ps", 0},
                                                                       {"/tmp/b\xC3\xA4.pdf", 2}};
    EXPECT_EQ(files, expected);
}

TEST_F(GenericRequests, DisplayStringsAreDecodedStrictly)
{
    Start();
    std::string answer;
    int32_t result = kApOk;
    // The name is bound once for all cases. The transaction reads `answer` and `result` by
    // reference, so each case changes its behaviour by setting these two before the call.
    Access::AddRequestName(
        m_gateway, L"ReadDisplayStringFromDataSrc",
        [&](CUserRequest& request) {
            auto* query = static_cast<CDisplayStringQuery*>(RecordOf(request));
            // The key must arrive in UTF-8, where U+00E9 is C3 A9. With any other key the text
            // would be "wrong key" and the comparison of the texts would fail.
            query->m_sResult = query->m_sKey == "k\xC3\xA9y" ? answer : "wrong key";
            if (result != kApOk) {
                // A failing transaction sets the error state and also returns its code, which is
                // what the blocking caller then gets.
                request.m_nState = kRequestStateError;
                return result;
            }
            request.m_nProgress = 100;
            return kApOk;
        },
        &NoStep, &NoStep);
    struct Case
    {
        const char* answer;
        int32_t result;
        int32_t returned;
        const wchar_t* text;
    };
    // One malformed sequence empties the whole text: the valid "a" and "b" around C0 80 are lost
    // as well, and the call still answers kApOk. A failed request differs from this, as it returns
    // its code and leaves the text alone even though the record holds an answer.
    const Case cases[] = {
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         kApOk, kApOk, L"Gr\u00f6\u00dfe"},
        {"a\xC0\x80"
         "b",
         kApOk, kApOk, L""},         // overlong NUL
        {"\x80", kApOk, kApOk, L""}, // lone continuation byte
        {"ignored", -50, -50, L"untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        answer = c.answer;
        result = c.result;
        CStdStr<wchar_t> text = L"untouched";
        EXPECT_EQ(m_gateway.ReadDisplayStringFromDataSrc(Server, L"k\u00e9y", L"ctx", text),
                  c.returned);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(GenericRequests, ARequestOutlivingItsCallersWaitStillHasItsRecord)
{
    Start();
    CComm_Concord* comm = Access::Comm(m_gateway);
    comm->Initialize(kAppFlagJobProperties);
    // The connection error set further down is kept per server, so the server needs a ticket
    // first.
    ASSERT_EQ(comm->AddTicket(Server, "127.0.0.1", "", "", "trpc", 5), 1);
    std::atomic<bool> release{false};
    std::atomic<bool> written{false};
    Access::AddRequestName(
        m_gateway, L"SetJobProperties",
        [&](CUserRequest& request) {
            // Until the release the transaction reports an issued call and leaves the progress
            // below 100. Together with StepDone this keeps the request alive and has it called
            // again in later cycles.
            request.m_nState = kRequestStateCallIssued;
            if (!release)
                return kApOk;
            auto* record = static_cast<CSetJobProperties*>(RecordOf(request));
            // Writes 100 strings of 100 characters into the record after the caller has returned.
            // This works only if the record belongs to the request and not to the caller's stack.
            record->m_vKeys.assign(100, std::string(100, 'k'));
            written = true;
            request.m_nProgress = 100;
            return kApOk;
        },
        &StepDone, &NoStep);
    // The connection is already marked as lost when the call starts, so its wait gives up while
    // the request goes on. The 1 it returns is a progress and not a result code.
    comm->SetLastError(Server, -9);
    EXPECT_EQ(m_gateway.SetJobProperties(Server, L"1", {{L"k", L"v"}}), 1)
        << "the progress seen when the connection was lost";
    // Set only after the call has returned, which makes sure that the write to the record comes
    // later than the end of the wait.
    release = true;
    // The transaction refers to locals of this test while the gateway lives on in the fixture.
    // Once `written` is set it uses none of them any more, and the progress of 100 ends the
    // request.
    EXPECT_TRUE(WaitUntil([&] { return written.load(); }));
}

TEST_F(GenericRequests, ABlockingRequestHoldsUpOtherThreadsRequests)
{
    Start();
    std::atomic<int> calls{0};
    Clock::time_point firstFinished;
    Access::AddRequestName(
        m_gateway, L"RebootServer",
        [&](CUserRequest& request) {
            // Counted before the sleep, so that the main thread can see that the first request is
            // running and its caller is waiting with the mutex held.
            ++calls;
            // Long enough for the second request to be made while the first one is still busy.
            std::this_thread::sleep_for(milliseconds(600));
            firstFinished = Clock::now();
            request.m_nProgress = 100;
            return kApOk;
        },
        &NoStep, &NoStep);
    Record(L"RestartServer");
    std::thread first([&] { EXPECT_EQ(m_gateway.RebootServer(Server, true), kApOk); });
    ASSERT_TRUE(WaitUntil([&] { return calls.load() == 1; }));
    // This call doesn't block on its own request, yet it needs the mutex to queue it and so waits
    // for the other thread's call to end.
    EXPECT_GT(m_gateway.RestartServer(Server, false), 0);
    // Taken before the join, so that the time spent waiting for the first thread to end can't make
    // the second call look late.
    const Clock::time_point secondReturned = Clock::now();
    first.join();
    EXPECT_GT(secondReturned, firstFinished) << "the second thread waited for the mutex";
}

} // namespace
