/*
 * Takes a host session from connecting to showing job windows. BeginSession starts the connection
 * with a ticket whose completion function, ConnectFinished, queues an event to the hidden frame;
 * JPWConnectFinished then begins the module-side session on the GUI thread. OpenUI waits for that,
 * hands jobs and locked keys to the module, runs the window and collects the changes. The ticket
 * and callback table are shared with the initialisation thread, so each is freed only at a point
 * where that thread is done with it.
 */
#include "CJPW1_1.h"

#include "CJPXMLInputData.h"
#include "CSDMThreadMgr.h"
#include "JPBridgeApi.h"
#include "JPBridgeCodes.h"
#include "JPWFrame.h"
#include "JPWHelpers.h"
#include "SDMKeyValueLists.h"

#include "JPToolkit.h"
#include "LocalText.h"
#include "SDMDocumentResults.h"
#include "StrFmt.h"

#include <wx/app.h>
#include <wx/sysopt.h>

#include <chrono>
#include <cstdlib>

namespace {

void FillSettings(const CJPXMLInputData& input, SDMSettings& settings)
{
    settings = SDMSettings{};
    CopyToField(Utf8Of(input.m_strServerIPAddress), settings.szServer, sizeof settings.szServer);
    CopyToField(ReplaceFirstByteOrderMarkText(WideToLocal(input.m_strUserID.c_str())),
                settings.szUser, sizeof settings.szUser);
    CopyToField(Utf8Of(input.m_strPswd), settings.szPassword, sizeof settings.szPassword);
    CopyToField(ReplaceFirstByteOrderMarkText(WideToLocal(input.m_strTemporaryPath.c_str())),
                settings.szTmpPath, sizeof settings.szTmpPath);
    CopyToField(ConvertEncoding(Utf8Of(input.m_strLocale)), settings.szLocale,
                sizeof settings.szLocale);
    CopyToField(ConvertEncoding(Utf8Of(input.m_strEncoding)), settings.szEncoding,
                sizeof settings.szEncoding);
    settings.nDataFlags = kJPWDataFlags;
    settings.nTimeout = kJPWTimeoutSeconds;
}

// Bit 8 wins over bit 4: flags 12 give scope 5, flags 4 give scope 4, and flags with neither bit,
// such as 3, give scope 1.
int32_t ScopeOf(long flags)
{
    if ((flags & 8) != 0)
        return 5;
    return (flags & 4) != 0 ? 4 : 1;
}

// Bit 0x10 wins over bit 0x20, so 0x30 gives 0x1000; with neither bit the unit is 0.
JPJOBFLAGS UnitOf(long flags)
{
    if ((flags & 0x10) != 0)
        return 0x1000;
    return (flags & 0x20) != 0 ? 0x2000 : 0;
}

bool IsTimeout(int32_t code)
{
    return code == kJPWServerTimeout || code == kJPWSdmTimeout;
}

// The acquire load pairs with a release store by the initialisation thread: once zero is read,
// what that thread wrote before the store is visible here.
bool IsBusy(const SDMNBTicket& ticket)
{
    return __atomic_load_n(&ticket.bBusy, __ATOMIC_ACQUIRE) != 0;
}

// Lets the toolkit deliver the pending connect event.
void PumpEvents()
{
    JPToolkit& toolkit = GetJPToolkit();
    if (!toolkit.HasApp())
        return;
    if (wxTheApp != nullptr)
        wxTheApp->ProcessIdle();
    toolkit.Yield();
}

// Fits ConnectFinished to the ticket's callback type, which has no use for its result code.
void CompleteTicket(SDMNBTicket* ticket)
{
    ConnectFinished(ticket);
}

} // namespace

CJPW1_1::CJPW1_1() : CJPW1_1(Waits{}) {}

CJPW1_1::CJPW1_1(const Waits& waits) : m_waits(waits)
{
    wxSystemOptions::SetOption("mac.window-plain-transition", 1);
    wxSystemOptions::SetOption("window-default-variant", 1);
    // Without a GUI application there is no frame: Frame() returns null and ConnectFinished queues
    // nothing.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    if (app != nullptr && app->IsGUI())
        m_pFrame = std::make_unique<JPWFrame>(*this);
    AddLiveBridgeSession();
}

CJPW1_1::~CJPW1_1()
{
    // Only undoes the constructor's registration. Disconnecting is left to EndSession, which has
    // to come first, because the callback table and the ticket are destroyed with this object.
    RemoveLiveBridgeSession();
}

int32_t CJPW1_1::BeginSession(const wchar_t* document)
{
    CJPXMLInputData* record = nullptr;
    const int32_t read = LoadXMLBuffer(document, &record, false);
    // Takes ownership before the result is checked, so a record left by a refused document is
    // freed too.
    m_pSessionInput.reset(record);
    if (document == nullptr || read == kSDMDocumentParseError)
        return kJPWFailed;

    SDMSettings settings;
    FillSettings(*m_pSessionInput, settings);
    m_pFuncList = std::make_unique<SDMFuncList>();
    m_pTicket = std::make_unique<SDMNBTicket>();
    // The ticket is complete before sdmInitialize sees it, since the completion function can run
    // on the other thread and finds the session through pUserData.
    m_pTicket->pfnCompletion = &CompleteTicket;
    m_pTicket->pUserData = this;
    m_bConnectFinished = false;

    const JPBridgeApi& api = GetJPBridgeApi();
    const int32_t result =
        api.sdmInitialize(&settings, m_pFuncList.get(), m_pTicket.get(), &m_pSDMHandle);
    if (result == 0) {
        api.sdmSetUserData(m_pSDMHandle, this);
        return 0;
    }
    // A failed start can still have produced a handle. It is terminated here and cleared so that
    // EndSession does not terminate it again.
    if (m_pSDMHandle != nullptr) {
        api.sdmTerminate(m_pSDMHandle);
        m_pSDMHandle = nullptr;
    }
    m_nConnectResult = result;
    return result;
}

int32_t CJPW1_1::JPWConnectFinished(SDMNBTicket* ticket)
{
    if (ticket == nullptr)
        return kJPWFailed;
    // Copied because HandleStillConnecting frees the ticket, while WasConnectionSuccessful needs
    // the result on later opens as well.
    m_nConnectResult = ticket->nResult;
    const JPBridgeApi& api = GetJPBridgeApi();
    if (ticket->nProgress == 100) {
        void* handle = nullptr;
        const int32_t result = static_cast<int32_t>(api.beginSession(m_pFuncList.get(), &handle));
        // Only the low 32 bits are kept; ServerHandle sign-extends them back to a pointer, and -1
        // stands for no session.
        m_nServerHandle = static_cast<int32_t>(reinterpret_cast<intptr_t>(handle));
        m_bServerHandleWritten = true;
        m_bConnectFinished = true;
        return result;
    }
    // A connection that ended in an error short of progress 100 is terminated here. The finished
    // flag is set all the same, to end the wait in HandleStillConnecting.
    if (m_nConnectResult != 0 && m_pSDMHandle != nullptr) {
        api.sdmTerminate(m_pSDMHandle);
        m_pSDMHandle = nullptr;
    }
    m_bConnectFinished = true;
    return 0;
}

int32_t CJPW1_1::HandleStillConnecting()
{
    // The ticket is freed after the first successful wait, so later opens pass straight through.
    if (m_pTicket == nullptr)
        return 0;
    // With the default waits, 1000 naps of at most 100 ms limit this to about 100 seconds plus the
    // pumping. The flag is tested before the count, so an event delivered by the last pump still
    // counts.
    for (int pass = 0; !m_bConnectFinished; ++pass) {
        if (pass == m_waits.connectPasses)
            return kJPWFailed;
        // The run's end cuts the nap short; its completion event then arrives with the pump.
        CSDMThreadMgr::NapUntilChange(static_cast<int32_t>(m_waits.connectNapMs));
        PumpEvents();
    }
    // The connect event can arrive while the initialisation thread is still writing the ticket. If
    // the busy byte does not clear in time the ticket is kept, and the next open waits for it
    // again.
    if (!WaitForBusyCleared())
        return kJPWFailed;
    FreeTicket();
    return 0;
}

bool CJPW1_1::WaitForBusyCleared() const
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_waits.busyClearMs);
    while (IsBusy(*m_pTicket)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        CSDMThreadMgr::NapUntilChange(static_cast<int32_t>(m_waits.napMs));
    }
    return true;
}

void CJPW1_1::FreeTicket()
{
    m_pTicket.reset();
}

// Works out one code from three facts: not finished gives kJPWConnectPending; finished without a
// usable handle gives the stored error, or kJPWNoServer when that is 0; otherwise the stored
// result decides.
bool CJPW1_1::WasConnectionSuccessful(int32_t& code) const
{
    code = 0;
    if (!m_bConnectFinished)
        code = kJPWConnectPending;
    else if (!HasServerHandle() || m_pSDMHandle == nullptr)
        code = m_nConnectResult != 0 ? m_nConnectResult : kJPWNoServer;
    else
        code = m_nConnectResult;
    return code == 0;
}

int32_t CJPW1_1::HandleConnection()
{
    const int32_t waited = HandleStillConnecting();
    if (waited != 0)
        return waited;
    int32_t code = 0;
    if (WasConnectionSuccessful(code))
        return 0;
    return code == kJPWServerTimeout ? kJPWTimedOut : kJPWFailed;
}

bool CJPW1_1::HasServerHandle() const
{
    // The flag is needed because m_nServerHandle starts at 0, which would otherwise pass for a
    // handle.
    return m_bServerHandleWritten && m_nServerHandle != -1;
}

void* CJPW1_1::ServerHandle() const
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(m_nServerHandle));
}

// A null document reuses the job document of an earlier open and fails only when there is none.
int32_t CJPW1_1::LoadJobDocument(const wchar_t* document)
{
    if (document == nullptr)
        return m_pJobInput != nullptr ? 0 : kJPWFailed;
    CJPXMLInputData* record = nullptr;
    const int32_t read = LoadXMLBuffer(document, &record, false);
    m_pJobInput.reset(record);
    return read == kSDMDocumentParseError ? kJPWFailed : 0;
}

// `result` must not be null, as it is written unchecked; `text` may be null.
int32_t CJPW1_1::OpenUI(void* hostWindow, const wchar_t* document, int32_t* result,
                        const wchar_t** text)
{
    *result = kJPWNotAccepted;
    const int32_t connection = HandleConnection();
    if (connection != 0)
        return connection;
    const JPBridgeApi& api = GetJPBridgeApi();
    while (api.isServerReady(ServerHandle()) == 0)
        jpw_sleep(m_waits.napMs);
    if (LoadJobDocument(document) != 0)
        return kJPWFailed;

    // Flags that do not fit 32 bits count as 0, which means scope 1 and unit 0. The text "24" is
    // 0x18 and gives scope 5 with unit 0x1000.
    const long flags = ReadFlagsNumber(m_pJobInput->m_strFlags).value_or(0);
    const int32_t scope = ScopeOf(flags);
    JPUIInfo info;
    FillUIInfo(*m_pJobInput, UnitOf(flags), info);
    m_strResult.clear();
    const int32_t handed = HandJobsToModule(scope);
    if (handed != 0)
        return handed;
    HandLockedKeysToModule();

    // Starts at a value the check below treats as not accepted, so a module that leaves it alone
    // counts as a cancelled window.
    JPRETURN_CODE returnCode = 1;
    void* parent = m_pJobInput->m_strMainWindowLabel.empty() ? hostWindow : nullptr;
    api.openUI(ServerHandle(), &info, scope, parent, &returnCode);
    // EndUISession can run while the modal window is open; the changes are then dropped and the
    // result stays kJPWNotAccepted.
    if (m_bDisconnected)
        return 0;
    if (returnCode != 0 && returnCode != 2) {
        if (text != nullptr)
            *text = nullptr;
        return 0;
    }
    const JobChanges changes = CollectChanges(scope, returnCode);
    if (changes.written != 0) {
        if (text != nullptr)
            *text = nullptr;
        return changes.written;
    }
    if (text != nullptr)
        *text = m_strResult.c_str();
    *result = kJPWAccepted;
    // The window was accepted even if a save failed, so the host gets the changes text together
    // with that save's code.
    return changes.firstFailedSave;
}

int32_t CJPW1_1::HandJobsToModule(int32_t scope)
{
    const JPBridgeApi& api = GetJPBridgeApi();
    // Scopes 4 and 5 take their settings from the document's first job alone; other scopes fetch
    // each job from the server, or pass a null list when the document does not ask for that.
    if (scope == 4 || scope == 5) {
        if (m_pJobInput->m_vecJobs.empty())
            return 0;
        SDMKeyValueList* list =
            AllocKeyValueListFromKeyValueSet(m_pJobInput->m_vecJobs.front()->m_vecProperties);
        if (list == nullptr)
            return 0;
        api.setJobKeyValues(ServerHandle(), list);
        FreeKeyValueList(&list);
        return 0;
    }
    if (!m_pJobInput->m_bPropertiesReadFromServer) {
        api.setJobKeyValues(ServerHandle(), nullptr);
        return 0;
    }
    return FetchJobsFromServer();
}

int32_t CJPW1_1::FetchJobsFromServer()
{
    const JPBridgeApi& api = GetJPBridgeApi();
    for (const auto& job : m_pJobInput->m_vecJobs) {
        SDMKeyValueList* list = nullptr;
        const int32_t fetched =
            api.sdmGetJobProperties(m_pSDMHandle, Utf8Of(job->m_strJobID).c_str(), &list);
        // The first failure ends the open, although the jobs before it have already been handed to
        // the module.
        if (fetched != 0)
            return IsTimeout(fetched) ? kJPWTimedOut : kJPWJobFetchFailed;
        api.setJobKeyValues(ServerHandle(), list);
        // This list came from the server-data session and goes back through it, unlike the lists
        // built here, which FreeKeyValueList releases.
        api.sdmFreeMemory(m_pSDMHandle, reinterpret_cast<void**>(&list));
    }
    return 0;
}

void CJPW1_1::HandLockedKeysToModule()
{
    if (m_pJobInput->m_vecLockedKeys.empty())
        return;
    SDMKeyValueList* list = AllocKeyValueListFromStringVector(m_pJobInput->m_vecLockedKeys);
    if (list == nullptr)
        return;
    GetJPBridgeApi().setJobLockedKeys(ServerHandle(), list);
    FreeKeyValueList(&list);
}

JobChanges CJPW1_1::CollectChanges(int32_t scope, JPRETURN_CODE returnCode)
{
    JobSaver save;
    // Return code 2 is accepted too, but only 0 supplies a saver, so after 2 the changes reach the
    // host as text without being saved through this session.
    if (m_pJobInput->m_bPropertiesWriteToServer && returnCode == 0) {
        save = [this](const wchar_t* jobId, const SDMKeyValueList* settings) {
            return GetJPBridgeApi().sdmSaveJobProperties(m_pSDMHandle, jobId, settings);
        };
    }
    return CollectJobChanges(ServerHandle(), scope, save, m_strResult);
}

int32_t CJPW1_1::EndUISession()
{
    // Set before the windows are closed, because OpenUI tests it as soon as its modal call
    // returns.
    m_bDisconnected = true;
    const JPBridgeApi& api = GetJPBridgeApi();
    if (m_pSDMHandle != nullptr)
        api.sdmDisconnect(m_pSDMHandle);
    if (HasServerHandle())
        api.endUISession(ServerHandle());
    return 0;
}

void CJPW1_1::EndSession(bool endServerSession)
{
    const JPBridgeApi& api = GetJPBridgeApi();
    if (endServerSession && HasServerHandle())
        api.endSession(ServerHandle());
    // Cleared even when the module-side session is left running, so this object no longer uses its
    // handle.
    m_bServerHandleWritten = false;
    // The initialisation thread may still fill the table: it is freed once the session that
    // runs the thread is gone.
    if (m_pSDMHandle != nullptr)
        api.sdmTerminate(m_pSDMHandle);
    m_pSDMHandle = nullptr;
    m_pFuncList.reset();
}

int32_t ConnectFinished(SDMNBTicket* ticket)
{
    if (ticket == nullptr || ticket->pUserData == nullptr)
        return kJPWFailed;
    JPWFrame* frame = static_cast<CJPW1_1*>(ticket->pUserData)->Frame();
    if (frame != nullptr) {
        auto* event = new wxCommandEvent(wxEVT_MENU, kJPWConnectFinishedCommand);
        event->SetClientData(ticket);
        // wxQueueEvent may be called from another thread and takes ownership of the event. The
        // ticket travels as a plain pointer and stays owned by the session.
        wxQueueEvent(frame, event);
    }
    return 0;
}
