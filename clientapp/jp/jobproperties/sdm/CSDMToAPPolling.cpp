// The polling of a session's server data, the server events that stop and restart it, and the
// two ways the data reaches the job-properties module: slot 2 and the push.
#include "CSDMToAP.h"

#include "PollingThread.h"
#include "SDMFrame.h"
#include "SDMKeyValueLists.h"
#include "SDMLiveSessions.h"
#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "SDMMutex.h"

#include <wx/app.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Keeps a session's server data current and delivers it as text. Server events end or restart the
// polling thread, whose pointer is guarded by m_pollingMutex. The set and its text are guarded by
// g_GetSetSDMMutex instead. m_bTextDirty links the two ways of delivery: both rewrite the text
// from the set only while it is set, and the push goes out only if the text differs from the last
// one.
constexpr int32_t kServerEventStopPolling = 7;
constexpr int32_t kServerEventRestartPolling = 8;
constexpr int32_t RestartNapMs = 50;
constexpr uint32_t kDataFlagsFirstRunOnly = 0x1 | 0x2;
constexpr uint32_t kDataFlagPaperCatalog = 0x10;

} // namespace

void SECallback(ConcordServerEvent* event, void* userData)
{
    SDMLiveSessions::Instance().With(
        userData, [event](CSDMToAP& session) { session.ServerEventCallback(event); });
}

void CSDMToAP::ServerEventCallback(const ConcordServerEvent* event)
{
    if (event == nullptr)
        return;
    int32_t type = 0;
    std::memcpy(&type, event, sizeof type); // the record's first word
    if (type == kServerEventStopPolling)
        EndPollingThread();
    else if (type == kServerEventRestartPolling)
        RestartPollingThread();
}

// Does nothing while a thread object exists, even one that has been asked to end. The member is
// set only if the start succeeds; otherwise the new object is dropped on return.
void CSDMToAP::CreatePollingThread()
{
    std::lock_guard<std::mutex> lock(m_pollingMutex);
    if (m_pPollingThread != nullptr)
        return;
    auto thread = std::make_unique<PollingThread>(*this);
    if (m_ThreadMgr.StartCounted(*thread) == quarn_ap_internal_framework::kApOk)
        m_pPollingThread = std::move(thread);
}

// Only asks the thread to end and does not wait. The object stays until a restart or
// JoinPollingThread joins it.
void CSDMToAP::EndPollingThread()
{
    std::lock_guard<std::mutex> lock(m_pollingMutex);
    if (m_pPollingThread != nullptr)
        m_pPollingThread->RequestEnd();
}

void CSDMToAP::RestartPollingThread()
{
    {
        std::lock_guard<std::mutex> lock(m_pollingMutex);
        if (m_pPollingThread != nullptr) {
            m_pPollingThread->RequestStop();
            CSDMThreadMgr::Changes().Notify();
            // At most one refresh's time-out; a thread still in its refresh then polls anew
            // once the refresh has ended.
            const int32_t naps = std::max(1, m_AppSettings.m_nTimeout * 1000 / RestartNapMs);
            // A time-out of 30 gives 30 * 1000 / 50 = 600 naps; a time-out of 0 still gives one.
            for (int32_t i = 0; i < naps && m_pPollingThread->IsRunning(); ++i)
                m_Waiting.nap(RestartNapMs);
            // If the running thread accepts the restart, it is kept and no second one is made.
            // Otherwise it is joined before its object is destroyed.
            if (m_pPollingThread->IsRunning() && m_pPollingThread->RequestRestart())
                return;
            m_pPollingThread->Join();
            m_pPollingThread.reset();
        }
    }
    // Called outside the block above, because CreatePollingThread locks m_pollingMutex itself and
    // a std::mutex cannot be locked twice by one thread.
    CreatePollingThread();
}

void CSDMToAP::JoinPollingThread()
{
    std::lock_guard<std::mutex> lock(m_pollingMutex);
    if (m_pPollingThread == nullptr)
        return;
    m_pPollingThread->RequestEnd();
    m_pPollingThread->Join();
    m_pPollingThread.reset();
}

bool CSDMToAP::HasPollingThread() const
{
    std::lock_guard<std::mutex> lock(m_pollingMutex);
    return m_pPollingThread != nullptr && m_pPollingThread->IsRunning();
}

uint32_t CSDMToAP::RefreshFlags() const
{
    // Flags 0x3F become 0x3C here, and 0x2C below once a catalog checksum is known.
    uint32_t flags = m_nDataFlags & ~kDataFlagsFirstRunOnly;
    if (GetPCChecksum() != -1)
        flags &= ~kDataFlagPaperCatalog;
    return flags;
}

bool CSDMToAP::RunRefresh()
{
    return m_Refreshing.run(RefreshFlags());
}

void CSDMToAP::PostServerDataUpdate()
{
    m_Refreshing.post();
}

void CSDMToAP::QueueUpdateToFrame()
{
    // wxQueueEvent takes ownership of the event, so it is not deleted here.
    if (m_pFrame != nullptr)
        wxQueueEvent(m_pFrame, new wxCommandEvent(wxEVT_MENU, SDMFrame::kUpdateCommand));
}

void CSDMToAP::CreateFrame()
{
    // Without a GUI application m_pFrame is not set here, and QueueUpdateToFrame does nothing
    // while it is null.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    if (app != nullptr && app->IsGUI())
        m_pFrame = new SDMFrame(*this);
}

void CSDMToAP::DeleteFrame()
{
    std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
    delete m_pFrame;
    m_pFrame = nullptr;
}

int32_t CSDMToAP::CallServerDataCallback()
{
    std::unique_lock<std::recursive_mutex> lock(g_GetSetSDMMutex);
    if (!m_bTextDirty)
        return kSDMOk;
    CStdStr<wchar_t> fresh;
    UpdateXML(fresh);
    if (m_bTextDirty)
        return kSDMOk; // not written: nothing new to hand over
    if (fresh == m_strServerData)
        return kSDMOk;
    m_strServerData = fresh;
    // The module keeps this pointer until the next push: slot 2 rewrites only m_strServerData.
    m_strPushedData.swap(fresh);
    const SDMServerDataCallback callback = m_pServerDataCallback;
    void* const user = m_pServerDataCallbackUser;
    // Released before the callback, so that the host's code does not run under this hold of the
    // lock.
    lock.unlock();
    return callback != nullptr ? callback(user, m_strPushedData.c_str()) : kSDMOk;
}

int32_t CSDMToAP::SDMGetServerData(wchar_t** text)
{
    if (text == nullptr)
        return kSDMNullParameter;
    const int32_t waited = HandleConnecting();
    if (waited != kSDMOk)
        return waited;
    std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
    if (m_pSDMData != nullptr && m_bTextDirty)
        UpdateXML(m_strServerData);
    if (m_strServerData.empty())
        return kSDMNoServerData;
    return SDMAllocWFromString(m_strServerData, text) ? kSDMOk : kSDMOutOfMemory;
}
