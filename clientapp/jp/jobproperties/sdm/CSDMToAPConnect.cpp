// The settings of a session's connect and initialise calls, and the application processor's
// start-up they share.
#include "CSDMToAP.h"

#include "ConnectThread.h"
#include "InitThread.h"
#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include <cstring>
#include <string>

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::SingletonHolderMod;

namespace {

// The feature flags and update interval of a job-properties session.
constexpr uint64_t SessionFeatureFlags = 0x1000034B;
constexpr double SessionUpdateInterval = 0.2;
// Milliseconds between two looks at a run that the caller waits for.
constexpr int32_t RunWaitNapMs = 50;

// The text of a fixed field, which need not hold a NUL.
std::string Field(const char* field, std::size_t size)
{
    // strnlen stops at the first NUL or at the field's size, so a completely filled field is never
    // read past its end. An 8-byte field holding "en" and a NUL gives 2 characters; one with 8
    // characters and no NUL gives all 8.
    return std::string(field, strnlen(field, size));
}

// Takes the size from the array type, so it accepts only true arrays; a plain pointer such as the
// user argument of SDMConnect does not match.
template <std::size_t N> std::string Field(const char (&field)[N])
{
    return Field(field, N);
}

CStdStr<wchar_t> Utf8Field(const std::string& text)
{
    return StrFmt::string2String(text);
}

} // namespace

// Fills the session's settings first, then starts the processor and finally the run, since both
// later steps depend on these members. With a ticket the call returns once the run has started;
// without one it blocks until the run is over and returns its result.
int32_t CSDMToAP::SDMInitialize(const SDMSettings* settings, SDMFuncList* table,
                                SDMNBTicket* ticket)
{
    if (settings == nullptr)
        return kSDMNullParameter;
    m_AppSettings.m_nFlags = SessionFeatureFlags;
    m_AppSettings.m_dUpdateInterval = SessionUpdateInterval;
    m_AppSettings.m_strEncoding = Utf8Field(Field(settings->szEncoding));
    // The encoding must be set before this line, because it is an input to formatting the path.
    m_AppSettings.m_strTmpPath =
        FormatDownloadPathString(m_AppSettings.m_strEncoding, Field(settings->szTmpPath));
    m_AppSettings.m_nTimeout = settings->nTimeout;
    m_strLocale = Utf8Field(Field(settings->szLocale));
    m_nDataFlags = settings->nDataFlags;
    m_strUser = Utf8Field(Field(settings->szUser));
    m_strPassword = Utf8Field(Field(settings->szPassword));
    SetPPDFile(Utf8Field(Field(settings->szPPDPath)), 0, /*downloaded=*/false);
    SetPDDFile(Utf8Field(Field(settings->szPDDPath)), 0, /*downloaded=*/false);
    const int32_t started = InitializeProcessor();
    if (started != kSDMOk)
        return started;
    // The table is optional, and it is filled only after the processor has started, so it stays
    // untouched when that fails.
    if (table != nullptr)
        SDMFillFuncList(table);
    return StartFirstRun(m_pInitThread, std::make_unique<InitThread>(*this, ticket),
                         ticket == nullptr);
}

int32_t CSDMToAP::SDMConnect(const SDMAppSettings* settings, const char* user, const char* password,
                             SDMNBTicket* ticket)
{
    if (settings == nullptr || user == nullptr || password == nullptr)
        return kSDMNullParameter;
    int32_t code = kSDMOk;
    // This check comes before any member is changed, so a connect that arrives during a running
    // one returns the code set here and leaves that run's settings alone.
    if (IsStillConnecting(code))
        return code;
    m_AppSettings.m_nFlags = SessionFeatureFlags;
    m_AppSettings.m_dUpdateInterval = SessionUpdateInterval;
    m_AppSettings.m_strTmpPath = CStdStr<wchar_t>(Field(settings->szTmpPath).c_str());
    m_strLocale = CStdStr<wchar_t>(Field(settings->szLocale).c_str());
    m_AppSettings.m_strEncoding = CStdStr<wchar_t>(Field(settings->szEncoding).c_str());
    m_AppSettings.m_nTimeout = settings->nTimeout;
    m_nDataFlags = settings->nDataFlags;
    m_strUser = Utf8Field(user);
    m_strPassword = Utf8Field(password);
    // Reset before the new run starts, so registration from an earlier connect is not carried
    // over.
    m_bEventsRegistered = false;
    const int32_t started = InitializeProcessor();
    if (started != kSDMOk)
        return started;
    return StartFirstRun(m_pConnectThread, std::make_unique<ConnectThread>(*this, ticket),
                         ticket == nullptr);
}

// Hands over the address of m_AppSettings, so callers fill that member first. A processor that is
// already initialised counts as success, which lets a repeated initialise or connect go on to its
// run; other codes are converted for the caller.
int32_t CSDMToAP::InitializeProcessor() const
{
    const int32_t code = SingletonHolderMod<CApplicationProcessor>::GetInstance()->Initialize(
        quarn_ap_internal_framework::kCommProtocolConcord, &m_AppSettings);
    return code == quarn_ap_internal_framework::kApAlreadyInitialized ? kSDMOk
                                                                      : ConvertResult(code);
}

// Takes ownership of the thread in the given slot, marks the session as connecting and starts the
// run. A failed start sets the failed state and the last result before returning, so the session
// does not remain in the connecting state.
int32_t CSDMToAP::StartFirstRun(std::unique_ptr<InitThread>& slot,
                                std::unique_ptr<InitThread> thread, bool waitsForRun)
{
    if (slot != nullptr)
        slot->Join(); // an earlier run of the session has ended: it was not still connecting
    // Replacing the pointer destroys the previous thread object, which is why that one is joined
    // first. The slot keeps the new object alive after this call returns, as a caller with a
    // ticket does not wait for it.
    slot = std::move(thread);
    InitThread& run = *slot;
    // Connecting from here on, so a second connect and the slots see the run before it starts.
    StartConnect();
    const int32_t started = m_ThreadMgr.StartCounted(run);
    if (started != quarn_ap_internal_framework::kApOk) {
        SetConnectionState(kStateFailed);
        m_nLastResult = ConvertResult(started);
        return m_nLastResult;
    }
    if (!waitsForRun)
        return kSDMOk;
    // Naps before the first check, so a waiting caller spends at least one nap here. A run that
    // ends after 120 ms is noticed at the third check, after about 150 ms.
    do
        m_Waiting.nap(RunWaitNapMs);
    while (run.IsOwnRunBusy());
    return ConvertResult(m_nLastResult);
}

// Waits for both kinds of first run. A slot is null until its entry point has started a run, and
// joining leaves the thread object in its slot.
void CSDMToAP::JoinFirstRunThreads()
{
    for (std::unique_ptr<InitThread>* thread : {&m_pInitThread, &m_pConnectThread}) {
        if (*thread != nullptr)
            (*thread)->Join();
    }
}

// Calls InitializeSDM directly instead of going through StartFirstRun, so no thread slot is used
// and the result comes straight back to the caller.
bool CSDMToAP::RefreshRun(uint32_t dataFlags)
{
    return InitializeSDM(nullptr, dataFlags, /*firstRun=*/false);
}
