// What a session asks of the process's application processor: the disconnect of its server's
// data source and the RPC handle of its connection.
#include "CSDMToAP.h"
#include "ProcessGatewayFixture.h"
#include "SDMResultCodes.h"
#include "SDMTestAccess.h"

#include "ApplicationProcessorTestAccess.h"

#include "c10.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace sdmtest;
using Access = CSDMToAPTestAccess;

// Lives at namespace scope because AnswerDisconnect hands over its address, which must stay valid
// after that function returns.
const StepFunctor NoStep = [](CUserRequest&) { return kApOk; };

// The processor's "Disconnect" replaced by one of the test's own that ends in its third cycle
// with `result`, recording the data sources it was asked for.
class DisconnectRequests : public ProcessGatewayTest
{
protected:
    // The step function keeps `this` and a copy of `result`, so the fixture must outlive the
    // requests that run it. The test calls this again for each case to set another result.
    void AnswerDisconnect(int32_t result)
    {
        CApplicationProcessorTestAccess::AddRequestName(
            ProcessGateway(), L"Disconnect",
            [this, result](CUserRequest& request) {
                // Cycles 1 and 2 return without recording anything; only cycle 3 notes the data
                // source. A session that did not wait for its request would return before the name
                // is in the list.
                if (++request.m_nStep < 3)
                    return kApOk;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_asked.push_back(request.m_strDataSrcName);
                }
                // A failure ends the request through its error state and code, a success through
                // progress 100.
                if (result != kApOk) {
                    request.m_nState = kRequestStateError;
                    return result;
                }
                request.m_nProgress = 100;
                return kApOk;
            },
            &NoStep, &NoStep);
    }

    // Returns a copy made under the lock, so the caller can inspect it while requests may still be
    // recorded.
    std::vector<std::wstring> Asked()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked;
    }

private:
    std::mutex m_mutex;
    std::vector<std::wstring> m_asked; // guarded by m_mutex
};

TEST_F(DisconnectRequests, AreMadeAndWaitedForUnlessTheSessionWasNeverConnected)
{
    struct Case
    {
        int32_t state;
        // 0 means that the nap leaves the state alone.
        int32_t stateAfterRun; // a run under way ends in this state during the first nap
        int32_t requestResult;
        bool asks;
    };
    // Only a session that was never connected asks nothing. A failed one still asks, and neither
    // -9 nor kApNotImplemented from the request alters the disconnect's own result.
    const Case cases[] = {
        {CSDMToAP::kStateNotConnected, 0, kApOk, false},
        {CSDMToAP::kStateConnected, 0, kApOk, true},
        {CSDMToAP::kStateConnected, 0, -9, true}, // a failed request changes nothing
        {CSDMToAP::kStateFailed, 0, kApNotImplemented, true},
        {CSDMToAP::kStateConnecting, CSDMToAP::kStateConnected, kApOk, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " request " << c.requestResult);
        AnswerDisconnect(c.requestResult);
        // The fixture's list grows over all the cases, so each case looks only at what it adds.
        const std::size_t before = Asked().size();
        CSDMToAP session("printserver");
        Access::SetState(session, c.state);
        // For the case that starts as connecting, the first nap is what ends the run; without it
        // the disconnect would go on waiting for the run.
        Access::SetWaiting(session, {[&](int32_t) {
                                         if (c.stateAfterRun != 0)
                                             Access::SetState(session, c.stateAfterRun);
                                     },
                                     [] {}});
        session.SetSDMData(std::make_unique<CSDMData>());

        EXPECT_EQ(session.SDMDisconnect(), 0);
        const std::vector<std::wstring> asked = Asked();
        if (c.asks) {
            // Checked straight after the disconnect with no wait of its own, because the waiting
            // is part of what is tested.
            ASSERT_EQ(asked.size(), before + 1) << "the request ended before the disconnect did";
            EXPECT_EQ(asked.back(), L"printserver");
        } else {
            EXPECT_EQ(asked.size(), before);
        }
        // Whatever the starting state and the request's result, the session afterwards reports
        // that it is not connected.
        int32_t code = 0;
        EXPECT_FALSE(session.IsConnectFinished(code));
        EXPECT_EQ(code, kSDMNotConnected);
    }
}

// The device names the server gives on a connection.
std::vector<std::string> DeviceNames(ConcordServerHandle* handle)
{
    // The list belongs to the caller and goes back through freeStringList once the names are
    // copied. A failed query gives an empty vector, and a null entry an empty name.
    char** list = nullptr;
    int32_t count = 0;
    std::vector<std::string> names;
    if (DEV_getDeviceNameList(handle, &list, &count, nullptr) != 0)
        return names;
    for (int32_t i = 0; i < count; ++i)
        names.emplace_back(list[i] != nullptr ? list[i] : "");
    freeStringList(list, count);
    return names;
}

using ServerHandle = ProcessGatewayTest;

TEST_F(ServerHandle, IsTheLiveConnectionOfTheSessionsServer)
{
    // The processor makes the real connection; the session is only set to connected by hand and
    // has to find that connection by its server's name.
    Connect(L"127.0.0.1");
    CSDMToAP session("127.0.0.1");
    Access::SetState(session, CSDMToAP::kStateConnected);
    session.SetSDMData(std::make_unique<CSDMData>());

    ConcordServerHandle* handle = nullptr;
    ASSERT_EQ(session.SDMGetConcordServerHandle(&handle), 0);
    ASSERT_NE(handle, nullptr);
    // A non-null pointer would prove little, so the handle is used for a query that the server has
    // to answer.
    EXPECT_EQ(DeviceNames(handle), std::vector<std::string>{"Front_1"});
    EXPECT_EQ(session.SDMGetConcordServerHandle(nullptr), kSDMNullParameter);
}

TEST_F(ServerHandle, IsRefusedByTheSessionsStateFirstThenByTheProcessor)
{
    // Its address is a marker: each handle starts out pointing here, so any write by a refused
    // call, even of null, would be noticed.
    ConcordServerHandle untouched{};
    struct Case
    {
        int32_t state;
        int32_t code;
    };
    // The first two states are refused by the session with its own codes. Only the connected one
    // gets as far as the processor, whose code comes back unchanged.
    const Case cases[] = {
        {CSDMToAP::kStateNotConnected, kSDMNotConnected},
        {CSDMToAP::kStateFailed, kSDMConnectFailed},
        // Nothing is connected: passed on as the processor gives it.
        {CSDMToAP::kStateConnected, kApDataSourceNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        CSDMToAP session("127.0.0.1");
        Access::SetState(session, c.state);
        session.SetSDMData(std::make_unique<CSDMData>());
        ConcordServerHandle* handle = &untouched;
        EXPECT_EQ(session.SDMGetConcordServerHandle(&handle), c.code);
        EXPECT_EQ(handle, &untouched);
    }
}

TEST(ServerHandleWithoutProcessor, IsRefusedAsNotConnected)
{
    // Removes the process-wide processor, so the session has none to ask. The answer is the same
    // code as for a processor that does not know the data source.
    SingletonHolderMod<CApplicationProcessor>::DestroySingleton();
    CSDMToAP session("127.0.0.1");
    Access::SetState(session, CSDMToAP::kStateConnected);
    session.SetSDMData(std::make_unique<CSDMData>());
    ConcordServerHandle* handle = nullptr;
    EXPECT_EQ(session.SDMGetConcordServerHandle(&handle), kApDataSourceNotFound);
    EXPECT_EQ(handle, nullptr);
}

} // namespace
