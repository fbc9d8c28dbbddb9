/*
 * Carries a print-server session from construction through its first connection to disconnect and
 * destruction, and translates the processor's result codes for the host. The connection state
 * drives it: operations that need the server first pass through HandleConnecting, which naps while
 * a first run is under way. State changes wake those naps through the signal shared by all
 * sessions. The current data set is reached only under g_GetSetSDMMutex, and teardown ends the
 * worker threads before it takes away what they use.
 */
#include "CSDMToAP.h"

#include "InitThread.h"
#include "PollingThread.h"
#include "SDMFrame.h"
#include "SDMLiveSessions.h"
#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/CApplicationProcessor.h"
#include "SDMMutex.h"
#include "gateway/SingletonHolderMod.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <mutex>

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::SingletonHolderMod;

namespace {

constexpr int32_t ConnectingWaitMs = 100;
constexpr int ConnectingWaits = 100; // a slot operation waits 10 s for a first run
constexpr int DisconnectWaits = 101; // a disconnect waits about 10 s for it

// The application processor's codes that ConvertResult maps, as closed ranges (its table also
// maps 0 to 0).
struct CodeRange
{
    int32_t lowest;
    int32_t highest;
};

// Each pair is the lower bound, then the higher; for these negative codes the larger magnitude
// comes first, and a reversed pair would match nothing.
constexpr CodeRange ConvertedCodes[] = {
    {-3035, -3000}, {-3056, -3038}, {-3077, -3066}, {-3227, -3201}, {-3300, -3300}, {-3380, -3377},
    {-3405, -3401}, {-3411, -3410}, {-3422, -3420}, {-3430, -3430}, {-3500, -3500}, {-4000, -4000},
};

bool IsConvertedCode(int32_t code)
{
    for (const CodeRange& range : ConvertedCodes) {
        if (code >= range.lowest && code <= range.highest)
            return true;
    }
    return false;
}

} // namespace

CSDMToAP::CSDMToAP(const char* serverName)
    : m_strServer(serverName == nullptr ? "" : serverName),
      m_Waiting{&CSDMThreadMgr::NapUntilChange, &IdleOnGuiThread},
      m_Refreshing{[this](uint32_t flags) { return RefreshRun(flags); },
                   [this] { QueueUpdateToFrame(); }}
{
    Gateway();
    CreateFrame();
    SDMLiveSessions::Instance().Add(this);
}

// The exit signal precedes the wait so that workers polling it can leave during the wait. That
// wait is bounded, so the joins follow it, and the frame and the set go only after them.
CSDMToAP::~CSDMToAP()
{
    m_ThreadMgr.SetExitSignal();
    SDMLiveSessions::Instance().Remove(this);
    m_ThreadMgr.WaitForThreadsToExit(m_Waiting.nap);
    JoinPollingThread();
    JoinFirstRunThreads();
    DeleteFrame();
    std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
    m_pSDMData.reset();
}

int32_t CSDMToAP::SDMSetUserData(void* userData)
{
    m_pUserData = userData;
    return kSDMOk;
}

int32_t CSDMToAP::SDMGetUserData(void** userData) const
{
    if (userData == nullptr)
        return kSDMNullParameter;
    *userData = m_pUserData;
    return kSDMOk;
}

int32_t CSDMToAP::SDMRegisterServerDataCallback(SDMServerDataCallback callback, void* userData)
{
    m_pServerDataCallback = callback;
    m_pServerDataCallbackUser = userData;
    return kSDMOk;
}

int32_t CSDMToAP::ConvertResult(int32_t code)
{
    // For example -3003 becomes 4096 + 3003 = 7099, while -3036 lies between two ranges and stays
    // -3036. Zero is in no range and passes through as success.
    return IsConvertedCode(code) ? 4096 - code : code;
}

bool CSDMToAP::IsConnectFinished(int32_t& code) const
{
    switch (m_nConnectionState.load()) {
    case kStateConnecting:
        code = kSDMStillConnecting;
        return false;
    case kStateConnected: {
        // The state alone is not enough: a connected session may hold no set, and the lock keeps
        // another thread from replacing the set during the test.
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        code = m_pSDMData != nullptr ? kSDMOk : kSDMNoServerData;
        return code == kSDMOk;
    }
    case kStateFailed:
        code = kSDMConnectFailed;
        return false;
    default:
        code = kSDMNotConnected;
        return false;
    }
}

bool CSDMToAP::IsStillConnecting(int32_t& code) const
{
    // IsConnectFinished writes the code in every case, so callers may use it whatever this
    // returns.
    return !IsConnectFinished(code) && code == kSDMStillConnecting;
}

int32_t CSDMToAP::HandleConnecting()
{
    int32_t code = kSDMOk;
    if (!IsStillConnecting(code))
        return code;
    // A state change ends the nap early, so the loop leaves soon after the run finishes. The idle
    // call follows each nap to keep the window alive while the GUI thread waits here.
    for (int i = 0; i < ConnectingWaits && m_nConnectionState == kStateConnecting; ++i) {
        m_Waiting.nap(ConnectingWaitMs);
        m_Waiting.idle();
    }
    return m_nLastResult != 0 ? kSDMWaitedRunFailed : kSDMOk;
}

int32_t CSDMToAP::WaitForConnection()
{
    int32_t code = HandleConnecting();
    // HandleConnecting also gives 0 when its wait ran out, so the state is tested again; a run
    // still under way then yields kSDMStillConnecting.
    if (code == kSDMOk)
        IsConnectFinished(code);
    return code;
}

void CSDMToAP::SetConnectionState(int32_t state)
{
    // Stored before the notification, so a thread woken by it reads the new state.
    m_nConnectionState = state;
    CSDMThreadMgr::Changes().Notify();
}

void CSDMToAP::IdleOnGuiThread()
{
    // The module's loader thread calls slots too; the toolkit may only be driven from its own.
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (app != nullptr && wxThread::IsMain())
        app->ProcessIdle();
}

void CSDMToAP::SetSDMData(std::unique_ptr<CSDMData> set)
{
    std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
    // The previous set is destroyed here with the lock still held, so no reader that holds the
    // lock can see it vanish.
    m_pSDMData = std::move(set);
}

int32_t CSDMToAP::GetPCChecksum() const
{
    std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
    return m_pSDMData != nullptr ? m_pSDMData->m_pcChecksum : -1;
}

int32_t CSDMToAP::GetTranslationString(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& context,
                                       CStdStr<wchar_t>& text, uint32_t index) const
{
    return ConvertResult(
        Gateway().GetDisplayStringWithContextFastEx(m_strServer, index, context, key, text));
}

int32_t CSDMToAP::SDMGetConcordServerHandle(ConcordServerHandle** handle)
{
    if (handle == nullptr)
        return kSDMNullParameter;
    const int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    return Gateway().GetConcordServerHandle(m_strServer, handle);
}

bool CSDMToAP::IsSDMExiting(const CApplicationProcessor* processor, const CSDMToAP* session)
{
    if (processor != nullptr && processor->IsExiting())
        return true;
    // Asks the processor's exit again through the thread manager; the test above is what covers a
    // call without a session.
    return session != nullptr && session->m_ThreadMgr.IsExiting();
}

int32_t CSDMToAP::SDMDisconnect()
{
    int32_t code = kSDMOk;
    if (IsStillConnecting(code)) {
        m_ThreadMgr.SetExitSignal();
        // The run sees the exit signal and ends by changing the state, which stops this loop;
        // otherwise it gives up after 101 x 100 ms, about 10 s.
        for (int i = 0; i < DisconnectWaits && IsStillConnecting(code); ++i)
            m_Waiting.nap(ConnectingWaitMs);
    }
    // The threads end first: a refresh still running would read the connected-once flag and
    // connect the data source again after its end.
    m_ThreadMgr.SetExitSignal();
    m_ThreadMgr.WaitForThreadsToExit(m_Waiting.nap);
    JoinPollingThread();
    // A failed or still connecting session is disconnected too, since its run may have opened the
    // data source.
    if (m_nConnectionState != kStateNotConnected)
        Gateway().Disconnect(m_strServer, /*block=*/true); // the data source's end is all we ask
    m_bConnectedOnce = false;
    {
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        // The set is emptied but stays in place, so the pointer is still non-null after a
        // disconnect; the state is what tells callers the session is over.
        if (m_pSDMData != nullptr)
            m_pSDMData->Clear();
    }
    // The downloads go with their folder, also after a run that failed and left no set.
    RemoveDownloadFolder();
    // Set last, so a thread woken by this change finds the set cleared and the download folder
    // already dealt with.
    SetConnectionState(kStateNotConnected);
    return kSDMOk;
}

void CSDMToAP::CopySetCredentials(CStdStr<wchar_t>& user, CStdStr<wchar_t>& password) const
{
    std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
    // Without a set both texts keep what the caller passed in, so a caller that wants empty ones
    // must start with them empty.
    if (m_pSDMData != nullptr) {
        user = m_pSDMData->m_userName;
        password = m_pSDMData->m_password;
    }
}
