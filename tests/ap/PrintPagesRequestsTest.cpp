// The server-page requests against a simulated server: pages listed with their localized names,
// selected pages printed copy by copy.
#include "comm/requests/pages/CDataPrintPages.h"
#include "FamilyRequestFixture.h"

namespace {

using namespace servercomm;
using printsim::ServerPage;

// Each test starts with a connected server that offers pages 3 and 7, has English names for both
// and holds an open localization session for looking those names up. Tests that need another state
// change the server's data afterwards, with the connection already in place.
class PrintPagesRequests : public FamilyRequestTest
{
protected:
    void SetUp() override
    {
        FamilyRequestTest::SetUp();
        WithServer([](printsim::ServerData& data) {
            data.deviceServices.pages = {ServerPage{3, "PAGE_CONFIG"}, ServerPage{7, "PAGE_TEST"}};
            data.scenario.devices[0].strings["en"][""] = {{"PAGE_CONFIG", "Configuration"},
                                                          {"PAGE_TEST", "Test page"}};
        });
        Connect(1);
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        // The ticket's vector owns the session handle, and LOCL_openSession fills it in place
        // through the raw pointer.
        ticket->m_vLOCLSessions.push_back(std::make_unique<ConcordSessionHandle>());
        ASSERT_EQ(LOCL_openSession(ticket->m_pServerHandle.get(), 0, "en", "UTF8",
                                   ticket->m_vLOCLSessions.back().get(), nullptr),
                  0);
    }

    // Keeps the call order and one entry per call, so two copies of page 3 show up as 3, 3.
    std::vector<int32_t> PrintedPages()
    {
        std::vector<int32_t> pages;
        for (const printsim::DeviceServiceCall& call : DeviceCalls()) {
            if (call.operation == "DEV_printPage")
                pages.push_back(call.numbers[1]);
        }
        return pages;
    }
};

TEST_F(PrintPagesRequests, ListThePagesBehindThoseTheRecordHolds)
{
    CDataPrintPages record;
    // Marks an entry the listing must leave alone: the server's pages are appended, so they land
    // at indexes 1 and 2.
    record.m_vPages.push_back({"kept", 1, true, 2});
    ASSERT_EQ(m_gateway.GetPrintPages(Server, &record, true), kApOk);
    ASSERT_EQ(record.m_vPages.size(), 3u);
    EXPECT_EQ(record.m_vPages[0].m_sName, "kept");
    const struct
    {
        std::string name;
        int32_t id;
    } expected[] = {{"Configuration", 3}, {"Test page", 7}};
    for (std::size_t i = 0; i < 2; ++i) {
        const _stPrintPage& page = record.m_vPages[i + 1];
        EXPECT_EQ(page.m_sName, expected[i].name);
        EXPECT_EQ(page.m_nPageID, expected[i].id);
        // Listed pages start unselected with no copies, so a caller has to set both before
        // PrintPages prints anything.
        EXPECT_FALSE(page.m_bSelected);
        EXPECT_EQ(page.m_nCopies, 0);
    }
    EXPECT_EQ(Calls("DEV_getPageName").size(), 2u);
}

TEST_F(PrintPagesRequests, StepCountFollowsThePages)
{
    CDataPrintPages record;
    CUserRequest request;
    auto payload = std::make_unique<CDataTransGeneric>();
    // The payload only points at the record, which is declared before the request and so outlives
    // it.
    payload->m_pData = &record;
    request.m_pTransData = std::move(payload);
    request.m_strDataSrcName = Server;
    ASSERT_EQ(m_comm->GetPrintPagesTransaction(request), kApOk);
    ASSERT_TRUE(WaitUntil([&] {
        m_comm->CheckActionProgress(request);
        return request.m_nStepProgress > 99;
    }));
    // The step count is read after this second call, made once the polled progress has passed 99.
    ASSERT_EQ(m_comm->GetPrintPagesTransaction(request), kApOk);
    EXPECT_EQ(request.m_nStepCount, 7);
}

TEST_F(PrintPagesRequests, AnUnknownNameKeyEndsTheListingAfterItsPage)
{
    WithServer([](printsim::ServerData& data) {
        data.scenario.devices[0].strings["en"][""].erase("PAGE_CONFIG");
    });
    CDataPrintPages record;
    // The page is added before its name lookup fails, so the record keeps page 3 with an empty
    // name, and page 7 is never reached. A failed listing can therefore leave a partial record.
    EXPECT_EQ(m_gateway.GetPrintPages(Server, &record, true), -33);
    ASSERT_EQ(record.m_vPages.size(), 1u);
    EXPECT_EQ(record.m_vPages[0].m_sName, "");
    EXPECT_EQ(record.m_vPages[0].m_nPageID, 3);
}

TEST_F(PrintPagesRequests, PrintEachSelectedPageAsOftenAsAsked)
{
    const struct
    {
        const char* what;
        std::vector<_stPrintPage> pages;
        std::vector<int32_t> printed;
    } cases[] = {
        {"copies", {{"", 3, true, 2}, {"", 7, true, 1}}, {3, 3, 7}},
        {"unselected and no copies", {{"", 3, false, 2}, {"", 7, true, 0}, {"", 3, true, 1}}, {3}},
        {"nothing selected", {{"", 3, false, 4}, {"", 7, true, -1}}, {}},
        {"no pages", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The server's call log lasts for the whole test, so without this each case would also
        // count the pages printed by earlier ones.
        WithServer([](printsim::ServerData& data) { data.deviceServices.calls.clear(); });
        CDataPrintPages record;
        record.m_vPages = c.pages;
        EXPECT_EQ(m_gateway.PrintPages(Server, &record, true), kApOk);
        EXPECT_EQ(PrintedPages(), c.printed);
    }
}

TEST_F(PrintPagesRequests, AServerWithoutPagesListsNothing)
{
    WithServer([](printsim::ServerData& data) { data.deviceServices.pages.clear(); });
    CDataPrintPages record;
    EXPECT_EQ(m_gateway.GetPrintPages(Server, &record, true), kApOk);
    EXPECT_TRUE(record.m_vPages.empty());
    // With no pages there is no name to look up, and the empty listing still counts as success.
    EXPECT_TRUE(Calls("DEV_getPageName").empty());
}

TEST_F(PrintPagesRequests, FailuresEndTheRequestWithTheirCode)
{
    CDataPrintPages record;
    record.m_vPages = {{"", 3, true, 1}, {"", 9, true, 1}, {"", 7, true, 1}};
    EXPECT_EQ(m_gateway.PrintPages(Server, &record, true), -15); // page 9 is unknown
    // Page 3 was already printed when page 9 failed, and page 7 after it is not tried.
    EXPECT_EQ(PrintedPages(), std::vector<int32_t>{3});
    EXPECT_EQ(Run("PrintPages", nullptr), kApNullParameter);
    EXPECT_EQ(Run("GetPrintPages", nullptr), kApNullParameter);
    // This comes last because the requests above need the ticket; without it the server's name
    // finds no data source.
    m_comm->RemoveTicket(Server);
    EXPECT_EQ(m_gateway.GetPrintPages(Server, &record, true), kApDataSourceNotFound);
}

} // namespace
