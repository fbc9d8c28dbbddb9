// "ArchiveFiles", "UnarchiveJob", the two archive lists and "RemoteExportFiles" through the
// request thread against a simulated print server.
#include "comm/requests/archive/ArchiveRecords.h"
#include "gateway/RequestNames.h"
#include "ServerRequestsFixture.h"

#include <vector>

namespace {

using namespace servercomm;

class ArchiveRequests : public ServerRequestsTest
{
protected:
    // Returns a copy of the recorded calls, so a test can look at them while the simulated server
    // goes on recording.
    std::vector<printsim::ArchiveCall> ArchiveCalls()
    {
        return Sim([](printsim::ServerData& data) { return data.jobRequests.archiveCalls; });
    }
};

TEST_F(ArchiveRequests, ArchiveSendsItsOptionsAndUnarchiveItsIdOrElseItsPath)
{
    // Opens the ticket the requests need; without it they end with kApDataSourceNotFound, as the
    // last test checks.
    Connect();
    ArchiveJobInfo archive;
    archive.m_sJobID = "17";
    archive.m_sArchivePath = "/archive/17";
    // Options 1 and 3 are set and option 2 is left alone, so a mix-up in their order would show in
    // the 1, 0, 1 expected at the end.
    archive.m_bOption1 = true;
    archive.m_bOption3 = true;
    ASSERT_EQ(Run(FUNC_NAME_ArchiveFiles, &archive), kApOk);

    struct Case
    {
        const wchar_t* id;
        const wchar_t* path;
        bool flag;
        printsim::ArchiveCall sent;
        std::string newId;
    };
    // The first case fills both id and path: the id wins, and neither the path nor the flag is
    // sent. The other two leave the id empty, so the path is used and the flag travels as 1 or 0.
    const Case cases[] = {
        {L"a-9", L"/ignored", true, {"JOBM_unarchiveJob", "a-9", "", {}}, "restored-a-9"},
        {L"",
         L"/archive/b",
         true,
         {"JOBM_unarchiveFromPath", "", "/archive/b", {1}},
         "restored-from-/archive/b"},
        {L"",
         L"/archive/c",
         false,
         {"JOBM_unarchiveFromPath", "", "/archive/c", {0}},
         "restored-from-/archive/c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.sent.operation + " " + c.sent.path));
        UnarchiveJobInfo record;
        record.m_sJobID = c.id;
        record.m_sArchivePath = c.path;
        record.m_bFlag = c.flag;
        ASSERT_EQ(Run(FUNC_NAME_UnarchiveJob, &record), kApOk);
        // Must stop the test on null, because the next line builds a string from the pointer.
        ASSERT_NE(record.m_pszNewJobID, nullptr);
        EXPECT_EQ(std::string(record.m_pszNewJobID), c.newId);
        // The new id belongs to the caller, who releases it with concord_free.
        concord_free(record.m_pszNewJobID);
        // The latest call is the one this case has just caused.
        const printsim::ArchiveCall sent = ArchiveCalls().back();
        EXPECT_EQ(sent.operation, c.sent.operation);
        EXPECT_EQ(sent.jobId, c.sent.jobId);
        EXPECT_EQ(sent.path, c.sent.path);
        EXPECT_EQ(sent.numbers, c.sent.numbers);
    }

    // The archive request ran before all the cases, so its call is still the first one recorded.
    const printsim::ArchiveCall archived = ArchiveCalls().front();
    EXPECT_EQ(archived.operation, "JOBM_archiveJob");
    EXPECT_EQ(archived.jobId, "17");
    EXPECT_EQ(archived.path, "/archive/17");
    EXPECT_EQ(archived.numbers, (std::vector<int32_t>{1, 0, 1}));
}

TEST_F(ArchiveRequests, BothListsAppendTheSameRecordsAndAnEmptyListChangesNothing)
{
    Connect();
    Sim([](printsim::ServerData& data) {
        // The umlaut and the accent check the conversion from UTF-8 to wide text, and 1 << 40 does
        // not fit in 32 bits, so a value cut on the way would be noticed.
        data.jobRequests.archives["/vault"] = {{"first", 42, "held"},
                                               {"Z\xC3\xBCrich", int64_t{1} << 40, "t\xC3\xA9xt"}};
    });
    for (const int32_t local : {1, 0}) {
        SCOPED_TRACE(local == 1 ? "local list" : "remote list");
        CDataImportArchiveJob record;
        record.m_sLocation = "/vault";
        ASSERT_EQ(m_gateway.GetArchivedFiles(Server, L"", local, &record, true), kApOk);
        ASSERT_EQ(m_gateway.GetArchivedFiles(Server, L"", local, &record, true), kApOk)
            << "the second list goes behind the first";
        // Two records from each of the two requests; index 3 is the second record of the second
        // answer.
        ASSERT_EQ(record.m_vArchives.size(), 4u);
        EXPECT_EQ(record.m_vArchives[0].m_sName, L"first");
        EXPECT_EQ(record.m_vArchives[0].m_nValue, 42);
        EXPECT_EQ(record.m_vArchives[0].m_sText, L"held");
        EXPECT_EQ(record.m_vArchives[1].m_sName, L"Z\u00fcrich");
        EXPECT_EQ(record.m_vArchives[1].m_nValue, int64_t{1} << 40);
        EXPECT_EQ(record.m_vArchives[1].m_sText, L"t\u00e9xt");
        EXPECT_EQ(record.m_vArchives[3].m_sName, L"Z\u00fcrich");
        EXPECT_EQ(record.m_vArchives[3].m_nFlags, 0);

        CDataImportArchiveJob empty;
        empty.m_sLocation = "/nothing";
        // One record is present beforehand, so the size check can tell an untouched list from a
        // cleared one.
        empty.m_vArchives.resize(1);
        EXPECT_EQ(m_gateway.GetArchivedFiles(Server, L"", local, &empty, true), kApOk);
        EXPECT_EQ(empty.m_vArchives.size(), 1u);
    }
    // Each pass asks its own operation three times: twice for "/vault" and once for "/nothing".
    EXPECT_EQ(Calls("JOBM_getLocalArchiveList"), 3);
    EXPECT_EQ(Calls("JOBM_getRemoteArchiveList"), 3);
}

TEST_F(ArchiveRequests, FailuresReachTheCallerAndExportIsNotOffered)
{
    // Has to run before Connect, as it shows that this request is turned down without needing a
    // ticket.
    EXPECT_EQ(Run(FUNC_NAME_RemoteExportFiles, nullptr), kApNotImplemented)
        << "answered without a ticket: no server is asked";
    CDataImportArchiveJob list;
    ArchiveJobInfo archive;
    EXPECT_EQ(Run(FUNC_NAME_ArchiveFiles, &archive), kApDataSourceNotFound) << "no ticket";
    EXPECT_EQ(Run(FUNC_NAME_GetArchivedFiles, &list), kApDataSourceNotFound) << "no ticket";
    Connect();
    EXPECT_EQ(Run(FUNC_NAME_UnarchiveJob, nullptr), kApNullParameter);
    // Makes the simulated operation fail with -15, which must reach the caller unchanged.
    m_sim.SetSwitch("JOBM_getRemoteArchiveList", -15);
    // Two records put in beforehand show that a failed request leaves the caller's list as it was.
    list.m_vArchives.resize(2);
    EXPECT_EQ(Run(FUNC_NAME_RemoteArchivedFiles, &list), -15);
    EXPECT_EQ(list.m_vArchives.size(), 2u);
}

} // namespace
