// Server tickets: the accessors by data-source name, the second connection and its worker, and
// what a ticket closes when it goes.
#include "ServerCommFixture.h"

#include <functional>

namespace {

using namespace servercomm;

// Checks what the ticket store answers by data-source name and what happens to a ticket's
// connections over its life. The first tests use a bare CComm_Concord: unknown names must give
// fixed defaults, and a known ticket must answer from its own fields. The ServerTickets tests run
// against the simulated server, where adding a ticket with a user name leads to a second
// connection made by a worker, and RemoveTicket has to close what was opened, even while that
// worker is still busy.
TEST(CommConcordTickets, ANameWithoutTicketGetsTheDefaults)
{
    CComm_Concord comm;
    const CStdStr<wchar_t> none = L"none";
    ConcordServerHandle* handle = nullptr;
    EXPECT_EQ(comm.GetSrvTicket(none), nullptr);
    EXPECT_EQ(comm.GetLastError(none), kApDataSourceNotFound);
    EXPECT_EQ(comm.SetLastError(none, -9), kApDataSourceNotFound);
    EXPECT_EQ(comm.AddConnectionCount(none), kApDataSourceNotFound);
    EXPECT_EQ(comm.RemoveConnectionCount(none), kApDataSourceNotFound);
    // The setters return nothing and create no ticket, so these two values are dropped and the
    // getters below still give "MacRoman" and "en".
    comm.SetServerEncoding(none, L"UTF8");
    comm.SetLocale(none, L"de");
    EXPECT_EQ(comm.GetServerEncoding(none), L"MacRoman");
    EXPECT_EQ(comm.GetLocale(none), L"en");
    EXPECT_EQ(comm.GetSrvHandle(none), nullptr);
    EXPECT_EQ(comm.GetSrvHandleEx(none), nullptr);
    EXPECT_EQ(comm.GetConcordServerHandle(none, &handle), kApDataSourceNotFound);
    // Both arguments are bad here, and the null output pointer decides the code, not the unknown
    // name.
    EXPECT_EQ(comm.GetConcordServerHandle(none, nullptr), kApNullParameter);
    EXPECT_EQ(comm.GetATTRSessionHandle(none), nullptr);
    EXPECT_EQ(comm.GetJOBMSessionHandle(none), nullptr);
    EXPECT_EQ(comm.GetSCANSessionHandle(none), nullptr);
    EXPECT_EQ(comm.GetACCTSessionHandle(none), nullptr);
    EXPECT_EQ(comm.GetLOCLSessionHandle(0, none), nullptr);
    EXPECT_EQ(comm.GetFTSessionHandle(none), nullptr);
    EXPECT_EQ(handle, nullptr);
}

TEST(CommConcordTickets, ATicketAnswersFromItsOwnFields)
{
    CComm_Concord comm;
    // In job-properties mode a ticket gets no second connection, so this test can add one without
    // a server behind the address.
    comm.Initialize(kAppFlagJobProperties);
    ASSERT_EQ(comm.AddTicket(Server, "127.0.0.1", "", "", "trpc", 5), 1);
    CServerTicket* ticket = comm.GetSrvTicket(Server);
    ASSERT_NE(ticket, nullptr);
    ticket->m_vLOCLSessions.push_back(std::make_unique<ConcordSessionHandle>());
    ticket->m_vLOCLSessions.push_back(std::make_unique<ConcordSessionHandle>());

    // Two sessions were pushed, so 1 is the last valid index and 2 the first one refused with
    // null.
    EXPECT_EQ(comm.GetLOCLSessionHandle(1, Server), ticket->m_vLOCLSessions[1].get());
    EXPECT_EQ(comm.GetLOCLSessionHandle(2, Server), nullptr) << "index equal to the count";
    // The two accessors differ: the attribute handle is returned whether or not its session is
    // open, while the file-transfer handle stays null until it is. A non-null attribute handle
    // therefore does not prove an open session.
    EXPECT_EQ(comm.GetATTRSessionHandle(Server), ticket->m_pATTRSession.get()) << "even closed";
    EXPECT_EQ(comm.GetFTSessionHandle(Server), nullptr) << "closed";
    ConcordServerHandle* handle = nullptr;
    // The ticket exists but has no main connection, and that gives the same code as a missing
    // ticket.
    EXPECT_EQ(comm.GetConcordServerHandle(Server, &handle), kApDataSourceNotFound);
    EXPECT_EQ(comm.AddConnectionCount(Server), kApOk);
    EXPECT_EQ(comm.AddConnectionCount(Server), kApOk);
    EXPECT_EQ(comm.RemoveConnectionCount(Server), kApOk);
    EXPECT_EQ(ticket->m_nConnectionCount, 1);
    // An existing ticket with no locale set differs from an unknown name, which answers "en".
    EXPECT_EQ(comm.GetLocale(Server), L"") << "a new ticket's texts are empty";
}

// Described steps run from -1 to 63. The values just outside, -2 and 64, get the fallback text.
TEST(CommConcordTickets, StepTextsNameTheConnectSteps)
{
    const CComm_Concord comm;
    EXPECT_EQ(comm.GetStepTxt(0), " - kStepConnect");
    EXPECT_EQ(comm.GetStepTxt(-1), " - kStepError");
    EXPECT_EQ(comm.GetStepTxt(63), " - kStepConnectTransactionFinalize");
    EXPECT_EQ(comm.GetStepTxt(64), " - step not described");
    EXPECT_EQ(comm.GetStepTxt(-2), " - step not described");
}

class ServerTickets : public ServerCommTest
{
};

TEST_F(ServerTickets, ASecondAddKeepsTheFirstTicketAndItsConnection)
{
    AddTicket();
    CServerTicket* first = m_comm->GetSrvTicket(Server);
    ConcordServerHandle* second = m_comm->GetSrvHandleEx(Server);
    ASSERT_NE(second, nullptr);
    EXPECT_GE(second->transport, 0) << "connected as admin";

    // A repeated name returns 0 instead of 1. Comparing the pointers shows that neither the ticket
    // nor its connection was replaced.
    EXPECT_EQ(m_comm->AddTicket(Server, "127.0.0.1", "admin", "secret", "trpc", 5), 0);
    EXPECT_EQ(m_comm->GetSrvTicket(Server), first);
    EXPECT_EQ(m_comm->GetSrvHandleEx(Server), second);
}

TEST_F(ServerTickets, OnlyAUserNameOutsideJobPropertiesModeMakesASecondConnection)
{
    AddTicket("");
    EXPECT_EQ(m_comm->GetSrvHandleEx(Server), nullptr) << "empty user";

    m_comm->Initialize(kAppFlagJobProperties);
    // A new name is needed, since adding Server again would return 0 and keep the old ticket.
    ASSERT_EQ(m_comm->AddTicket(L"other", "127.0.0.1", "admin", "secret", "trpc", 5), 1);
    EXPECT_EQ(m_comm->GetSrvHandleEx(L"other"), nullptr) << "job-properties mode";
}

// A lost connection is closed as well: only our end is closed, and the runtime releases the
// transport and its copies of the credentials with it (the leak check sees them otherwise).
TEST_F(ServerTickets, EveryTicketClosesItsConnectionsButOnlyALiveOneItsAttributeSession)
{
    struct Case
    {
        const char* name;
        int32_t lastError;
        int32_t attrCloses;
    };
    const Case cases[] = {
        {"live", 0, 1},
        {"connection lost", -9, 0},
        {"timed out", -102, 0},
    };
    loopback::LoopbackServer& server = m_sim.Server();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddTicket();
        MainConnection();
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        ASSERT_EQ(
            ATTR_openSession(ticket->m_pServerHandle.get(), ticket->m_pATTRSession.get(), nullptr),
            0);
        // The server's counters run on over the cases, so each case takes its own starting values.
        const int32_t connections = server.ConnectionCount();
        const int32_t closes = server.CallCount("ATTR_closeSession");
        // The error is only written into the ticket; the connection itself still works. The
        // missing ATTR_closeSession call in the last two cases therefore follows from m_nLastError
        // alone.
        ticket->m_nLastError = c.lastError;

        m_comm->RemoveTicket(Server);

        EXPECT_EQ(server.CallCount("ATTR_closeSession") - closes, c.attrCloses);
        // The server notices a closed connection with some delay, so the count is polled rather
        // than read once.
        EXPECT_TRUE(WaitUntil([&] { return server.ConnectionCount() <= connections - 2; }))
            << "the main and the second connection";
    }
}

TEST_F(ServerTickets, ATicketGoesSafelyWhileItsConnectWorkerRuns)
{
    m_sim.SetLatency("trpc_authenticate_user", 80);
    // With authentication slowed to 80 ms, the delays place the removal at the start of the
    // worker's run, during it and after it.
    for (int delayMs : {0, 30, 60, 90, 150}) {
        SCOPED_TRACE(delayMs);
        ASSERT_EQ(m_comm->AddTicket(Server, "127.0.0.1", "admin", "secret", "trpc", 5), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        m_comm->RemoveTicket(Server);
        EXPECT_EQ(m_comm->GetSrvTicket(Server), nullptr);
    }
}

} // namespace
