// The gateway's connection operations: what each queues, the list checks before a connect, the
// waits, and the job-properties connects of a data source that is connected already. The
// requests' transactions are the test's own.
#include "gateway/ApResultCodes.h"
#include "ApplicationProcessorTestAccess.h"
#include "data/CDataMgr.h"
#include "comm/CDataTransConnect.h"
#include "comm/requests/discovery/CDiscoveredDataSrcInfo.h"
#include "ScopedLocale.h"
#include "gateway/SingletonHolderMod.h"

#include "c10.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace {

// Atomic, so that the count holds whichever thread of the gateway asks for a qualified name.
std::atomic<int> g_directoryNameCalls{0};

} // namespace

// Counts the gateway's calls of the framework's directory-name function, then lets it answer.
extern "C" ConcordResult AUTH_setLdapNameEx(const char* user, const char* directory,
                                            char** qualifiedName)
{
    // The call is passed on to the blocking function under its other name; calling
    // AUTH_setLdapNameEx here would recurse without end.
    ++g_directoryNameCalls;
    return trpc_blocking_AUTH_setLdapNameEx(user, directory, qualifiedName);
}

namespace {

using namespace quarn_ap_internal_framework;
using Access = CApplicationProcessorTestAccess;

const CStdStr<wchar_t> Server = L"server";
// Fills the two further functors that AddRequestName takes beside the transaction, and reports
// success without doing anything.
const StepFunctor NoStep = [](CUserRequest&) { return kApOk; };

CDataMgr& DataMgr()
{
    return *SingletonHolderMod<CDataMgr>::GetInstance();
}

// The lookup's result code is dropped and the state starts as not connected, so that value alone
// does not tell whether the name is on the list.
enumDataSourceConnectionState StateOf(const CStdStr<wchar_t>& name)
{
    enumDataSourceConnectionState state = kDataSourceNotConnected;
    DataMgr().GetDataSurceConnectionState(name, state);
    return state;
}

// A gateway whose connection requests run the test's transactions: each ends in the cycle given
// (1 for the first), after `look` has seen the request in its first cycle.
class ConnectionOperations : public testing::Test
{
protected:
    // Kept out of the constructor because some tests need a gateway that is not initialised. Until
    // this has run, m_comm is null.
    void Start()
    {
        ASSERT_EQ(m_gateway.Initialize(kCommProtocolConcord, nullptr), kApOk);
        m_comm = Access::Comm(m_gateway);
    }

    // With cycles = 4 the calls raise m_nStep to 1, 2 and 3 and return early; the fourth raises it
    // to 4, counts the end and sets the progress to 100. The functor holds its own copy of `look`,
    // but what `look` refers to must live until the request has ended.
    void Answer(const std::wstring& name, int cycles, std::function<void(CUserRequest&)> look)
    {
        Access::AddRequestName(
            m_gateway, name,
            [this, cycles, look](CUserRequest& request) {
                // The step is compared before it is raised, so `look` runs once per request, even
                // when that first cycle is also the last.
                if (request.m_nStep++ == 0 && look)
                    look(request);
                if (request.m_nStep < cycles)
                    return kApOk;
                ++m_ended;
                request.m_nProgress = 100;
                return kApOk;
            },
            &NoStep, &NoStep);
    }

    // The data source, connected by `user` with `password` and two devices.
    void Connected(const std::wstring& user, const std::wstring& password)
    {
        // The record is filled directly through the data manager, so no request runs and no server
        // is needed. No ticket is made here either; a test that needs one opens it itself.
        DataMgr().AddDataSrc(Server);
        CDataTransConnect payload;
        payload.SetUserPswd(user, password);
        payload.m_vDevices.resize(2);
        ASSERT_EQ(DataMgr().UpdateDataSource(Server, &payload), kApOk);
        ASSERT_EQ(StateOf(Server), kDataSourceConnected);
    }

    // Declared before the gateway and therefore destroyed after it, so a transaction that still
    // runs while the gateway shuts down can count its end.
    std::atomic<int> m_ended{0};
    CApplicationProcessor m_gateway;
    CComm_Concord* m_comm = nullptr;
};

TEST_F(ConnectionOperations, AddDataSrcAsksTheListDirectlyOrQueuesItsName)
{
    // The direct way works before the gateway is initialised, because nothing is queued. Adding
    // the same name again is reported as kApDataSourceListed.
    EXPECT_EQ(m_gateway.AddDataSrc(Server, false, false), kApOk);
    EXPECT_EQ(m_gateway.AddDataSrc(Server, false, false), kApDataSourceListed);

    Start();
    bool isAddPayload = false;
    std::wstring wide;
    // A start value other than empty shows that the payload's narrow name was really read and was
    // empty.
    std::string narrow = "unset";
    Answer(L"AddDataSrc", 1, [&](CUserRequest& request) {
        // The cast gives null for a payload of another type, which turns into false.
        isAddPayload = dynamic_cast<const CDataTransAddDataSrc*>(request.m_pTransData.get());
        wide = request.m_pTransData->m_strDataSrc;
        narrow = request.m_pTransData->m_sDataSrc;
    });
    EXPECT_EQ(m_gateway.AddDataSrc(L"other", true, true), kApOk);
    EXPECT_TRUE(isAddPayload);
    EXPECT_EQ(wide, L"other");
    EXPECT_EQ(narrow, "") << "the wide name only";
    const int32_t id = m_gateway.AddDataSrc(L"other", true, false);
    EXPECT_GE(id, 1) << "not blocking: the ID";
    EXPECT_EQ(m_gateway.GetResult(id, true, L"other"), kApOk);
}

// Connect looks at the list first: an unlisted name and the three states that exclude a connect
// are each answered with a code of their own, without a request. The count of ended requests
// staying at 0 covers those four calls together.
TEST_F(ConnectionOperations, ConnectChecksTheListBeforeAnythingIsQueued)
{
    Start();
    std::string user;
    std::string password;
    std::string narrowName;
    Answer(L"Connect", 1, [&](CUserRequest& request) {
        const auto& payload = dynamic_cast<const CDataTransConnect&>(*request.m_pTransData);
        user = payload.GetUser();
        password = payload.GetPswd();
        narrowName = payload.m_sDataSrc;
    });
    EXPECT_EQ(m_gateway.Connect(Server, L"admin", L"secret", true), kApDataSourceNotFound);

    struct Case
    {
        enumDataSourceConnectionState state;
        int32_t result;
    };
    const Case refused[] = {
        {kDataSourceConnecting, kApDataSourceConnecting},
        {kDataSourceConnected, kApDataSourceConnected},
        {kDataSourceDisconnecting, kApDataSourceDisconnecting},
    };
    DataMgr().AddDataSrc(Server);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.state);
        DataMgr().SetDataSurceConnectionState(Server, c.state);
        EXPECT_EQ(m_gateway.Connect(Server, L"admin", L"secret", true), c.result);
        EXPECT_EQ(StateOf(Server), c.state);
    }
    EXPECT_EQ(m_ended, 0) << "nothing queued";

    for (enumDataSourceConnectionState state : {kDataSourceNotConnected, kDataSourceDisconnected}) {
        SCOPED_TRACE(state);
        // Connect itself moves the state to connecting, and the test's transaction does not move
        // it on. Without this line the second round would be refused as kApDataSourceConnecting.
        DataMgr().SetDataSurceConnectionState(Server, state);
        EXPECT_EQ(m_gateway.Connect(Server, L"j\u00FCrgen", L"p\u00E4ss", true), kApOk);
        EXPECT_EQ(StateOf(Server), kDataSourceConnecting) << "the test's connect changes nothing";
        // The wide texts reach the payload as UTF-8: U+00FC becomes the two bytes C3 BC, and
        // U+00E4 becomes C3 A4.
        EXPECT_EQ(user, "j\xC3\xBCrgen");
        EXPECT_EQ(password, "p\xC3\xA4ss");
        EXPECT_EQ(narrowName, "server");
    }
}

TEST_F(ConnectionOperations, ADirectoryTextQualifiesTheUserNameInUtf8WhateverTheLocale)
{
    // In the "C" locale a conversion that followed the locale could not carry the umlauts, so the
    // UTF-8 expected below shows that the locale plays no part.
    ScopedLocale locale(LC_CTYPE, "C");
    Start();
    std::string user;
    Answer(L"Connect", 1, [&](CUserRequest& request) {
        user = dynamic_cast<const CDataTransConnect&>(*request.m_pTransData).GetUser();
    });
    DataMgr().AddDataSrc(Server);
    g_directoryNameCalls = 0;

    EXPECT_EQ(m_gateway.Connect(Server, L"j\u00FCrgen", L"secret", L"", true), kApOk);
    EXPECT_EQ(g_directoryNameCalls, 0) << "an empty directory text asks nothing";
    EXPECT_EQ(user, "j\xC3\xBCrgen");

    // The connect before left the source as connecting, which would get the next one refused.
    DataMgr().SetDataSurceConnectionState(Server, kDataSourceNotConnected);
    EXPECT_EQ(m_gateway.Connect(Server, L"j\u00FCrgen", L"secret", L"c\u00F6rp", true), kApOk);
    EXPECT_EQ(g_directoryNameCalls, 1);
    // User and directory are joined by an @, and both parts are UTF-8: U+00F6 in the directory
    // text becomes C3 B6.
    EXPECT_EQ(user, "j\xC3\xBCrgen@c\xC3\xB6rp");
}

TEST_F(ConnectionOperations, ARefusedConnectPutsTheStateBack)
{
    // Not initialised: the gateway refuses every request.
    DataMgr().AddDataSrc(Server);
    // Both states that allow a connect are tried, since the refusal has to bring back the earlier
    // one and not a fixed value.
    for (enumDataSourceConnectionState state : {kDataSourceNotConnected, kDataSourceDisconnected}) {
        SCOPED_TRACE(state);
        DataMgr().SetDataSurceConnectionState(Server, state);
        EXPECT_EQ(m_gateway.Connect(Server, L"admin", L"secret", true), kApNotInitialized);
        EXPECT_EQ(StateOf(Server), state);
        EXPECT_EQ(m_gateway.Connect(Server, L"admin", L"secret", true), kApNotInitialized)
            << "a later connect is not refused as connecting";
    }
}

// The request needs four cycles, so a wait that returned after the first would find m_ended still
// at 0.
TEST_F(ConnectionOperations, ABlockingDisconnectWaitsForTheRequestsEnd)
{
    Start();
    std::wstring wide;
    std::string narrow;
    Answer(L"Disconnect", 4, [&](CUserRequest& request) {
        wide = request.m_pTransData->m_strDataSrc;
        narrow = request.m_pTransData->m_sDataSrc;
    });
    EXPECT_EQ(m_gateway.Disconnect(Server, true), kApOk);
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(wide, L"server");
    EXPECT_EQ(narrow, "server");
}

TEST_F(ConnectionOperations, DiscoveryWaitsForItsRequestWhateverTheDataSourcesErrors)
{
    Start();
    // A data source under the discovery's own name whose connection is lost: a wait that
    // watched it would give up.
    CComm_ConcordTestAccess::OpenTicket(*m_comm, DATA_SRC_ALL);
    ASSERT_EQ(m_comm->SetLastError(DATA_SRC_ALL, -9), kApOk);
    std::vector<std::string> found;
    // The request carries a plain pointer to this object, so it has to outlive the request; the
    // blocking call below sees to that. The transaction casts the pointer back to the same type.
    const DiscoveryCallback callback = [&](const CDiscoveredDataSrcInfo& info) {
        found.push_back(info.m_sID);
    };
    Answer(L"DiscoverDataSources", 4, [&](CUserRequest& request) {
        const auto& payload = dynamic_cast<const CDataTransDiscover&>(*request.m_pTransData);
        EXPECT_EQ(request.GetDataSrcName(), L"");
        EXPECT_EQ(payload.m_nDiscoverMethods, 3);
        EXPECT_EQ(payload.m_sAddressFrom, "10.0.0.1");
        EXPECT_EQ(payload.m_sAddressTo, "");
        CDiscoveredDataSrcInfo info;
        info.m_sID = "10.0.0.7";
        (*static_cast<const DiscoveryCallback*>(payload.m_pData))(info);
    });

    EXPECT_EQ(m_gateway.DiscoverDataSources(3, L"10.0.0.1", L"", &callback, true), kApOk);
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(found, std::vector<std::string>{"10.0.0.7"});
}

// The payload holds a pointer to the caller's record, so what the transaction writes shows up in
// `info` without a copy back. The record must therefore stay alive until the request ends, which
// the blocking call ensures.
TEST_F(ConnectionOperations, VerifyDataSrcHandsTheCallersRecordToItsRequest)
{
    Start();
    Answer(L"VerifyDataSrc", 1, [&](CUserRequest& request) {
        const auto& payload = dynamic_cast<const CDataTransVerifyDataSrc&>(*request.m_pTransData);
        EXPECT_EQ(payload.m_strDataSrc, L"server");
        EXPECT_EQ(payload.m_nDiscoverMethods, 12);
        payload.m_pDiscovered->m_sDisplayName = "Front office";
    });
    CDiscoveredDataSrcInfo info;
    EXPECT_EQ(m_gateway.VerifyDataSrc(Server, &info, true), kApOk);
    EXPECT_EQ(info.m_sDisplayName, "Front office");
}

TEST_F(ConnectionOperations, AConnectedDataSourceServesOnlyItsOwnCredentials)
{
    Start();
    Connected(L"admin", L"secret");
    CComm_ConcordTestAccess::OpenTicket(*m_comm, Server);
    m_comm->SetLocale(Server, L"de");
    // Recognisable start values: the name has to come back untouched, while the device count is
    // replaced for matching credentials and left alone for others.
    CStdStr<wchar_t> serverName = L"kept";
    int32_t devices = -1;

    // With the same user and password the call is answered from the existing connection: the two
    // devices are reported, but the ticket's locale stays "de" and its connection count stays 1.
    EXPECT_EQ(m_gateway.BlockConnectJP(Server, L"admin", L"secret", serverName, devices, L"fr"),
              kApOk);
    EXPECT_EQ(devices, 2);
    EXPECT_EQ(serverName, L"kept");
    EXPECT_EQ(m_comm->GetLocale(Server), L"de");
    EXPECT_EQ(m_comm->GetSrvTicket(Server)->m_nConnectionCount, 1);

    struct Case
    {
        const wchar_t* user;
        const wchar_t* password;
    };
    // A wrong password, a wrong user and empty credentials are refused alike, so being connected
    // does not open the source to another caller.
    const Case others[] = {{L"admin", L"wrong"}, {L"guest", L"secret"}, {L"", L""}};
    for (const Case& c : others) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.user)));
        devices = -1;
        EXPECT_EQ(m_gateway.BlockConnectJP(Server, c.user, c.password, serverName, devices, L"fr"),
                  kApDataSourceConnected);
        EXPECT_EQ(devices, -1);
        EXPECT_EQ(m_gateway.BlockConnectJPLight(Server, c.user, c.password, 30),
                  kApDataSourceConnected);
    }
    EXPECT_EQ(m_comm->GetSrvTicket(Server)->m_nConnectionCount, 1);
    EXPECT_EQ(StateOf(Server), kDataSourceConnected);
}

TEST_F(ConnectionOperations, TheLightConnectOfAConnectedDataSourceAsksNoServer)
{
    // Not initialised: any connect sequence would answer kApNotInitialized.
    Connected(L"admin", L"secret");
    // On a gateway without initialisation kApOk can come only from the record of the connected
    // source. The unlisted name after it does need a connect sequence and so gets
    // kApNotInitialized.
    EXPECT_EQ(m_gateway.BlockConnectJPLight(Server, L"admin", L"secret", 30), kApOk);
    EXPECT_EQ(m_gateway.BlockConnectJPLight(L"other", L"admin", L"secret", 30), kApNotInitialized);
    EXPECT_EQ(StateOf(L"other"), kDataSourceNotConnected) << "put on the list";
}

} // namespace
