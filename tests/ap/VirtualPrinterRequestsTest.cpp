// The virtual-printer requests against a simulated print server: listings by attribute list or
// by name with one fetch per printer, and adding, modifying and deleting a printer.
#include "comm/requests/import/CDataImportJobFeature.h"
#include "data/CDataMgr.h"
#include "comm/requests/virtualprinters/CDataTransLP.h"
#include "comm/requests/virtualprinters/CDataVirtualPrinter.h"
#include "ScopedLocale.h"
#include "ServerCommFixture.h"
#include "gateway/SingletonHolderMod.h"

#include <clocale>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using namespace servercomm;
using Access = CApplicationProcessorTestAccess;
using Printer = CDataVirtualPrinter;
using Steps = std::vector<int32_t>;

// Runs the virtual-printer requests against a simulated server and checks the records they return,
// the steps they pass through and the sessions they leave open. The fixture registers three
// transactions under traced names; RunTraced queues one and waits for its result, then TakeSteps
// hands over the step numbers noted on the way. Fail makes a chosen server operation refuse, which
// sends a listing down another path. Listed records arrive in m_printers as raw pointers that the
// tests own and must delete.
constexpr int32_t NoSuchPrinter = -15;

// Stores the name twice, as the record's own name and as its first attribute, so a record built
// with an empty list still carries its LP path.
printsim::NamedRecord PrinterRecord(const std::string& name, std::vector<printsim::Attribute> more)
{
    std::vector<printsim::Attribute> attributes{{"LP path", name, {}, 0}};
    for (printsim::Attribute& attribute : more)
        attributes.push_back(std::move(attribute));
    return {name, std::move(attributes), {}};
}

// One visible and one hidden printer, so the length of a listing tells whether hidden ones were
// included: two names with them, Proofs alone without.
printsim::Scenario PrinterScenario()
{
    printsim::Scenario scenario = AdminScenario();
    scenario.virtualPrinters.push_back(PrinterRecord(
        "Proofs", {{"LP queue name", "print", {}, 0},
                   {"AllowCustom", "YES", {}, 0},
                   {"lp notes1", "night shift", {}, 0},
                   {"Duplex", "true", {}, 0},
                   {"impose info",
                    "",
                    {{"UseTemplate", "YES", {}, 0}, {"TmplDispName", "Saddle", {}, 0}},
                    0}}));
    scenario.virtualPrinters.push_back(
        PrinterRecord("Secret", {{"LP queue name", "hold", {}, 0}, {"LP hidden", "yes", {}, 0}}));
    return scenario;
}

std::vector<std::wstring> NamesOf(const std::vector<Printer*>& printers)
{
    std::vector<std::wstring> names;
    for (const Printer* printer : printers)
        names.push_back(printer->GetName());
    return names;
}

class VirtualPrinterRequests : public ServerCommTest
{
protected:
    // A derived fixture can pass another scenario; the tests here start from the two printers
    // above.
    explicit VirtualPrinterRequests(printsim::Scenario scenario = PrinterScenario())
        : ServerCommTest(std::move(scenario))
    {}

    // The base set-up comes first because the steps after it use the gateway and the simulated
    // server. The ticket is needed too: without one a listing ends at step 0 with
    // kApDataSourceNotFound.
    void SetUp() override
    {
        ServerCommTest::SetUp();
        AddTicket();
        // The data manager is a singleton that outlives the test, so the source added here has to
        // be removed again in TearDown, or the next test would find it already there.
        CDataMgr& manager = *SingletonHolderMod<CDataMgr>::GetInstance();
        ASSERT_EQ(manager.AddDataSrc(Server), kApOk);
        manager.SetDataSurceConnectionState(Server, kDataSourceConnected);
        AddTracedName(L"TracedListing", &CComm_Concord::GetLogicalPrintersTransaction);
        AddTracedName(L"TracedDelete", &CComm_Concord::DeleteVirtualPrinterTransaction);
        AddTracedName(L"TracedSecondListing", &CComm_Concord::GetVirtualPrintersTransaction);
    }

    // Frees whatever records the last listing left. Tests that delete records themselves must
    // empty m_printers first, as they do with std::exchange, or this loop would delete them twice.
    void TearDown() override
    {
        for (Printer* printer : m_printers)
            delete printer;
        SingletonHolderMod<CDataMgr>::GetInstance()->RemoveDataSource(Server);
    }

    // A request name whose runs note the step each call of the transaction starts at.
    void AddTracedName(const std::wstring& name,
                       int32_t (CComm_Concord::*transaction)(CUserRequest&))
    {
        Access::AddRequestName(
            m_gateway, name,
            [this, transaction](CUserRequest& request) {
                {
                    // The transaction may run on a different thread from the test that reads the
                    // steps. The lock covers only the note and is released before the transaction
                    // is called.
                    std::lock_guard<std::mutex> lock(m_mutex);
                    // A step that is called repeatedly counts once: calls at 0, 1, 1, 2 give {0,
                    // 1, 2}. Only neighbours are merged, so a loop over two steps still shows as
                    // 8, 9, 8, 9.
                    if (m_steps.empty() || m_steps.back() != request.m_nStep)
                        m_steps.push_back(request.m_nStep);
                }
                return (m_comm->*transaction)(request);
            },
            Access::CheckActionProgress(m_gateway), Access::ProgressCalculation(m_gateway));
    }

    // Runs a request of a traced name with its payload; 0 or its code.
    int32_t RunTraced(const wchar_t* name, std::unique_ptr<CDataTransaction> payload)
    {
        // The request takes over the payload, but the payload only points at the caller's vector,
        // feature or printer. Those must live until the request ends, which the blocking GetResult
        // ensures.
        auto request = std::make_shared<CUserRequest>();
        request->m_pTransData = std::move(payload);
        const int32_t id = m_gateway.AddRequest(name, request, Server);
        EXPECT_GT(id, 0);
        return m_gateway.GetResult(id, /*block=*/true, Server);
    }

    int32_t ListTraced()
    {
        return RunTraced(L"TracedListing", std::make_unique<CDataTransLP>(&m_printers));
    }

    // Empties the list as it reads it, so a second run in the same test starts from nothing
    // instead of adding to the first run's steps.
    Steps TakeSteps()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_steps, {});
    }

    // A status makes the operation fail with that code until it is changed; std::nullopt lifts the
    // failure again.
    void Fail(const char* operation, std::optional<int32_t> status)
    {
        m_sim.State().SetSwitch(operation, status);
    }

    std::vector<Printer*> m_printers;
    std::mutex m_mutex;
    Steps m_steps; // guarded by m_mutex
};

TEST_F(VirtualPrinterRequests, ListsEveryPrinterWithItsRecordThroughTheAttributeList)
{
    ASSERT_EQ(ListTraced(), kApOk);
    // The attribute list brings whole records in one go, so the listing jumps from step 5 to 17
    // and never enters the name steps 6 to 9.
    EXPECT_EQ(TakeSteps(), (Steps{0, 1, 2, 3, 4, 5, 17, 18, 19}));
    ASSERT_EQ(NamesOf(m_printers), (std::vector<std::wstring>{L"Proofs", L"Secret"}))
        << "hidden printers are included";
    const Printer& proofs = *m_printers[0];
    EXPECT_EQ(proofs.GetQueueType(), Printer::kQueuePrint);
    EXPECT_TRUE(proofs.GetAllowCustomProperties());
    EXPECT_EQ(proofs.GetComments(), L"night shift");
    EXPECT_EQ(proofs.GetValue(L"Duplex"), L"true");
    EXPECT_EQ(proofs.m_mapImposeInfo.at(L"TmplDispName"), L"Saddle");
    EXPECT_FALSE(proofs.IsLocked());
    EXPECT_TRUE(m_printers[1]->IsLocked());
    EXPECT_EQ(m_printers[1]->GetQueueType(), Printer::kQueueHold);
    EXPECT_EQ(OpenSessions(printsim::Service::VirtualPrinters), 0);
}

TEST_F(VirtualPrinterRequests, AFeatureGetsNamesAndAVectorGetsRecords)
{
    CDataImportJobFeature feature;
    // An entry already present shows that the listing appends to the feature's names and does not
    // replace them.
    feature.m_vVirtualPrinters.push_back(L"kept");
    ASSERT_EQ(RunTraced(L"TracedListing", std::make_unique<CDataTransLP>(&feature)), kApOk);
    EXPECT_EQ(feature.m_vVirtualPrinters,
              (std::vector<CStdStr<wchar_t>>{L"kept", L"Proofs", L"Secret"}));

    ASSERT_EQ(m_gateway.GetDataVirtualPrinters(Server, &m_printers, /*block=*/true), kApOk);
    EXPECT_EQ(NamesOf(m_printers), (std::vector<std::wstring>{L"Proofs", L"Secret"}));
}

TEST_F(VirtualPrinterRequests, RefusedListsFallBackToOneFetchPerName)
{
    const struct
    {
        const char* refused;
        Steps steps;
        std::vector<std::wstring> names;
    } cases[] = {
        {"LP_enableHiddenLogicalPrinters", {0, 1, 2, 3, 6, 7, 8, 9, 17, 18, 19}, {L"Proofs"}},
        {"LP_getLogicalPrinterAttributesList",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 9, 17, 18, 19},
         {L"Proofs", L"Secret"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        Fail(c.refused, -100);
        ASSERT_EQ(ListTraced(), kApOk);
        EXPECT_EQ(TakeSteps(), c.steps);
        EXPECT_EQ(NamesOf(m_printers), c.names);
        EXPECT_EQ(m_printers.at(0)->GetComments(), L"night shift") << "each fetch fills a record";
        // Both the switch and the records are reset, because the next case expects its own refusal
        // alone and exactly its own names.
        Fail(c.refused, std::nullopt);
        for (Printer* printer : std::exchange(m_printers, {}))
            delete printer;
    }
}

// With both lists refused, the listing goes from step 7 to the closing steps without a fetch. The
// request still reports kApOk, so a caller can tell this from success only by the empty vector.
TEST_F(VirtualPrinterRequests, AFailingNameListEndsTheListingWithNothing)
{
    Fail("LP_getLogicalPrinterAttributesList", -100);
    Fail("LP_getLogicalPrinterNameList", -100);
    ASSERT_EQ(ListTraced(), kApOk);
    EXPECT_EQ(TakeSteps(), (Steps{0, 1, 2, 3, 4, 5, 6, 7, 17, 18, 19}));
    EXPECT_TRUE(m_printers.empty());
}

TEST_F(VirtualPrinterRequests, AFetchFailingAtTheThirdOfFiveNamesKeepsTheFirstTwo)
{
    m_sim.State().With([](printsim::ServerData& data) {
        data.scenario.virtualPrinters.clear();
        for (const char* name : {"A", "B", "C", "D", "E"})
            data.scenario.virtualPrinters.push_back(PrinterRecord(name, {}));
        data.virtualPrinters.failingFetches["C"] = NoSuchPrinter;
    });
    // Refusing hidden printers forces the path by name, the only one that fetches printers singly
    // and can meet C's failure.
    Fail("LP_enableHiddenLogicalPrinters", -100);
    ASSERT_EQ(ListTraced(), kApOk);
    // Three pairs of 8, 9 stand for A, B and C. The failure at C ends the loop, so D and E are not
    // fetched, yet the result is kApOk and the session is closed.
    EXPECT_EQ(TakeSteps(), (Steps{0, 1, 2, 3, 6, 7, 8, 9, 8, 9, 8, 9, 17, 18, 19}));
    EXPECT_EQ(NamesOf(m_printers), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(OpenSessions(printsim::Service::VirtualPrinters), 0);
}

TEST_F(VirtualPrinterRequests, ANameTheServerLeftOutAddsNothing)
{
    m_sim.State().With([](printsim::ServerData& data) {
        // The nameless printer goes in front, so an entry wrongly added for it would take index 0,
        // where Proofs is expected.
        data.scenario.virtualPrinters.insert(data.scenario.virtualPrinters.begin(),
                                             PrinterRecord("", {}));
    });
    for (const char* refused : {"LP_nothing", "LP_enableHiddenLogicalPrinters"}) {
        SCOPED_TRACE(refused);
        Fail(refused, -100);
        CDataImportJobFeature feature;
        ASSERT_EQ(RunTraced(L"TracedListing", std::make_unique<CDataTransLP>(&feature)), kApOk);
        // The fourth character tells the cases apart: n in LP_nothing, whose refusal leaves the
        // listing on its normal path with two names, and e in the other, which hides Secret and
        // leaves one.
        EXPECT_EQ(feature.m_vVirtualPrinters.size(), refused[3] == 'n' ? 2u : 1u);
        EXPECT_EQ(feature.m_vVirtualPrinters.at(0), L"Proofs");
    }
}

// An empty attribute list is a success and does not trigger the fallback to names; only a refusal
// does, and then the empty name list skips the fetch steps.
TEST_F(VirtualPrinterRequests, ListingNothingSucceeds)
{
    m_sim.State().With([](printsim::ServerData& data) { data.scenario.virtualPrinters.clear(); });
    const struct
    {
        const char* refused;
        Steps steps;
    } cases[] = {
        {"LP_nothing", {0, 1, 2, 3, 4, 5, 17, 18, 19}},
        {"LP_getLogicalPrinterAttributesList", {0, 1, 2, 3, 4, 5, 6, 7, 17, 18, 19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        Fail(c.refused, -100);
        ASSERT_EQ(ListTraced(), kApOk);
        EXPECT_EQ(TakeSteps(), c.steps);
        EXPECT_TRUE(m_printers.empty());
    }
}

TEST_F(VirtualPrinterRequests, ListingsReportTheirStepOutOfTwenty)
{
    CUserRequest request;
    // Calls the transaction directly at its last step, without the gateway, before the progress is
    // worked out for the same request.
    request.m_nStep = 19;
    ASSERT_EQ(m_comm->GetLogicalPrintersTransaction(request), kApOk);
    request.m_nStep = 8;
    request.m_nStepProgress = 50;
    m_comm->TransactionProgressCalculation(request);
    // Eight steps of twenty make 40 percent and half of the next adds 2.5; the fraction is
    // dropped, giving 42.
    EXPECT_EQ(request.m_nProgress, 42);
}

// Unlike a listing, a delete passes the server's code on to the caller. It stops at step 14
// without reaching the closing steps, which is why one session stays open.
TEST_F(VirtualPrinterRequests, AFailingDeleteEndsAtItsCollectingStepAndKeepsTheSession)
{
    Printer absent(L"Absent", Printer::kQueueHold, false);
    auto payload = std::make_unique<CDataTransGeneric>();
    payload->m_pData = &absent;
    EXPECT_EQ(RunTraced(L"TracedDelete", std::move(payload)), NoSuchPrinter);
    EXPECT_EQ(TakeSteps(), (Steps{0, 1, 13, 14}));
    EXPECT_EQ(OpenSessions(printsim::Service::VirtualPrinters), 1)
        << "the session is left to the server";
}

TEST_F(VirtualPrinterRequests, WithoutTicketNothingStarts)
{
    m_comm->RemoveTicket(Server);
    EXPECT_EQ(ListTraced(), kApDataSourceNotFound);
    EXPECT_EQ(TakeSteps(), (Steps{0}));
}

// This transaction goes from step 4 to 10 where the other listing takes 5, and leaves the
// feature's names alone even when the payload carries one.
TEST_F(VirtualPrinterRequests, TheSecondListingFillsRecordsOnlyAndStopsAtARefusal)
{
    CDataImportJobFeature feature;
    auto payload = std::make_unique<CDataTransLP>(&m_printers);
    payload->m_pImportJobFeature = &feature;
    ASSERT_EQ(RunTraced(L"TracedSecondListing", std::move(payload)), kApOk);
    EXPECT_EQ(TakeSteps(), (Steps{0, 1, 2, 3, 4, 10, 17, 18, 19}));
    EXPECT_EQ(NamesOf(m_printers), (std::vector<std::wstring>{L"Proofs", L"Secret"}));
    EXPECT_TRUE(feature.m_vVirtualPrinters.empty());

    Fail("LP_enableHiddenLogicalPrinters", -100);
    ASSERT_EQ(RunTraced(L"TracedSecondListing", std::make_unique<CDataTransLP>(&m_printers)),
              kApOk);
    // There is no fallback to names here: the refusal at step 3 leads to step 20 and still yields
    // kApOk. The two records are those of the first run.
    EXPECT_EQ(TakeSteps(), (Steps{0, 1, 2, 3, 20}));
    EXPECT_EQ(m_printers.size(), 2u);
    EXPECT_EQ(OpenSessions(printsim::Service::VirtualPrinters), 1) << "left open";
}

// A printer added, listed, modified and listed again keeps its name outside ASCII whatever the
// locale.
TEST_F(VirtualPrinterRequests, APrinterNamedOutsideAsciiSurvivesAddListAndModify)
{
    // The name mixes a Czech letter with Japanese ones, so a conversion that depends on the C
    // locale would lose characters.
    const wchar_t name[] = L"Bro\u0161ura \u65E5\u672C";
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        ScopedLocale scoped(LC_ALL, locale);
        ASSERT_TRUE(scoped.IsSet());
        // Each round leaves one session behind, so the count is taken anew: the first round goes
        // from 0 to 1, the second from 1 to 2.
        const int32_t sessionsBefore = OpenSessions(printsim::Service::VirtualPrinters);
        Printer added(name, Printer::kQueuePrintAndHold, false);
        added.SetName(name);
        // The queue type must be set explicitly, because the constructor writes no queue name from
        // its argument.
        added.SetQueueType(Printer::kQueuePrintAndHold);
        added.SetValue(L"Gr\u00F6\u00DFe", L"A4");
        ASSERT_EQ(m_gateway.AddVirtualPrinter(Server, &added, /*block=*/true), kApOk);
        EXPECT_EQ(m_gateway.AddVirtualPrinter(Server, &added, true), -14) << "no second one";

        ASSERT_EQ(m_gateway.GetDataVirtualPrinters(Server, &m_printers, true), kApOk);
        ASSERT_EQ(m_printers.size(), 3u);
        Printer& listed = *m_printers[2];
        EXPECT_EQ(listed.GetName(), name);
        EXPECT_EQ(listed.GetQueueType(), Printer::kQueuePrintAndHold);
        EXPECT_EQ(listed.GetValue(L"Gr\u00F6\u00DFe"), L"A4");

        listed.SetComments(L"F\u00FCr die Nacht");
        ASSERT_EQ(m_gateway.ModifyVirtualPrinter(Server, &listed, true), kApOk);
        // This ends the life of listed too. Emptying the vector makes sure that the three records
        // checked next come from the new listing.
        for (Printer* printer : std::exchange(m_printers, {}))
            delete printer;
        ASSERT_EQ(m_gateway.GetDataVirtualPrinters(Server, &m_printers, true), kApOk);
        ASSERT_EQ(m_printers.size(), 3u);
        EXPECT_EQ(m_printers[2]->GetName(), name);
        EXPECT_EQ(m_printers[2]->GetValue(L"LP path"), name);
        EXPECT_EQ(m_printers[2]->GetComments(), L"F\u00FCr die Nacht");

        // The caller's own record is enough to delete the printer. Without this step the add in
        // the second locale would be refused with -14.
        ASSERT_EQ(m_gateway.DeleteVirtualPrinter(Server, &added, true), kApOk);
        for (Printer* printer : std::exchange(m_printers, {}))
            delete printer;
        EXPECT_EQ(OpenSessions(printsim::Service::VirtualPrinters), sessionsBefore + 1)
            << "only the refused add leaves its session to the server";
    }
}

} // namespace
