// One run of a session: connect (or read the device count), build a new server-data set step by
// step and make it the current one, reporting through the host's ticket.
#include "CSDMToAP.h"

#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "data/CDataSourceUserInfo.h"
#include "SDMMutex.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include <cstdio>
#include <mutex>

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::CDataSourceUserInfo;
using quarn_ap_internal_framework::SingletonHolderMod;

namespace {

// Carries out one run of a session, either the first or a refresh. The steps work on a private
// copy of the current set: connect, printer files, device names, paper catalog, options, masters.
// Between steps the run looks for a cancelled ticket or an exiting session. Success makes the copy
// the current set under g_GetSetSDMMutex, while failure throws it away and leaves the current set
// in place. The ticket receives progress and result throughout, and its busy flag is cleared last.
constexpr uint32_t kDataFlagDownloadPDLFiles = 0x1;
constexpr uint32_t kDataFlagDynamicOptions = 0x4;
constexpr uint32_t kDataFlagInstallableOptions = 0x8;
constexpr uint32_t kDataFlagPaperCatalog = 0x10;
constexpr uint32_t kDataFlagPolling = 0x20;
constexpr int32_t kConnectionFailed = -9; // the RPC runtime's lost connection
constexpr int32_t kTimedOut = -102;       // the server did not answer in time
// A refresh does not reload a catalog of this version; see DataSteps.
const CStdStr<wchar_t> UnchangingCatalogVersion = L"3.0";
const CStdStr<wchar_t> MemorySizeAttribute = L"PHYSMEMSIZE";

// The ticket is read by the host's thread while the run writes it.
void Store(uint8_t& field, uint8_t value)
{
    // Release order lets a host that reads the field with acquire also see what the run wrote
    // before it.
    __atomic_store_n(&field, value, __ATOMIC_RELEASE);
}

void Store(int32_t& field, int32_t value)
{
    __atomic_store_n(&field, value, __ATOMIC_RELEASE);
}

bool IsCancelled(const SDMNBTicket* ticket)
{
    // A run without a ticket cannot be cancelled this way.
    return ticket != nullptr && __atomic_load_n(&ticket->bCancel, __ATOMIC_ACQUIRE) != 0;
}

// The end of a run on the ticket, its final progress written: busy is cleared only after the
// completion has returned.
void Complete(SDMNBTicket* ticket, int32_t result)
{
    if (ticket == nullptr)
        return;
    // Stored before the completion is called, so that the callback can read the result from the
    // ticket.
    Store(ticket->nResult, result);
    if (ticket->pfnCompletion != nullptr)
        ticket->pfnCompletion(ticket);
    Store(ticket->bBusy, 0);
}

// Each device record of the set takes the name of the server's device of its index, and that
// index as its id: the server addresses its devices by index.
void NameDevices(CSDMData& set, const CDataSourceUserInfo& record)
{
    for (const quarn_ap_internal_framework::stDevInfo& device : record.m_vDevices) {
        // With two devices in the set, indexes 0 and 1 are named; -1 or 2 would fall outside
        // m_devices and is skipped.
        if (device.m_nIndex < 0 ||
            static_cast<std::size_t>(device.m_nIndex) >= set.m_devices.size())
            continue;
        SDMDeviceData& named = set.m_devices[static_cast<std::size_t>(device.m_nIndex)];
        named.m_deviceName = StrFmt::string2String(device.m_sName);
        named.m_deviceID = device.m_nIndex;
    }
}

} // namespace

struct CSDMToAP::Run
{
    SDMNBTicket* ticket;
    uint32_t flags;
    bool first;
    // The result of a run that stops before any step has reported a code, for example one
    // cancelled before it connects.
    int32_t result = quarn_ap_internal_framework::kApNotInitialized;
    std::unique_ptr<CSDMData> set;
};

bool CSDMToAP::InitializeSDM(SDMNBTicket* ticket, uint32_t dataFlags, bool firstRun)
{
    std::puts("InitializeSDM");
    Run run{ticket, dataFlags, firstRun, quarn_ap_internal_framework::kApNotInitialized, nullptr};
    try {
        // An exception in the steps or in RunSucceeded is caught below and goes the same way as a
        // step that returned false.
        if (RunSteps(run)) {
            RunSucceeded(run);
            return true;
        }
    } catch (...) {
        // handled as the failure of the run
    }
    RunFailed(run);
    return false;
}

bool CSDMToAP::RunSteps(Run& run)
{
    m_nLastResult = 0;
    if (run.ticket != nullptr) {
        Store(run.ticket->bBusy, 1);
        ReportProgress(run.ticket, 1);
    }
    run.set = std::make_unique<CSDMData>();
    {
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        // Starting from a copy carries over the parts this run does not load again, such as the
        // paper catalog when its flag is off. Readers keep using the old set meanwhile.
        if (m_pSDMData != nullptr)
            *run.set = *m_pSDMData;
    }
    if (run.first)
        StartConnect();
    ReportProgress(run.ticket, 0);
    run.set->m_server = m_strServer;
    run.set->m_encoding = m_AppSettings.m_strEncoding;
    run.set->m_locale = m_strLocale;
    run.set->m_userName = m_strUser;
    run.set->m_password = m_strPassword;
    if (!Check(run) || !ConnectStep(run))
        return false;
    ReportProgress(run.ticket, 10);
    if ((run.flags & kDataFlagDownloadPDLFiles) != 0) {
        const int32_t downloaded = DownloadPDLFiles(run.set.get(), kPDLTypePPD);
        // For PPD files, a missing file or a failed download ends the run as well as a lost
        // connection.
        if (StepFailed(run, downloaded) || downloaded == kSDMPPDFileMissing ||
            downloaded == kSDMDownloadFailed)
            return false;
        // A device may have no PDD file; only a failed connection ends the run here.
        if (StepFailed(run, DownloadPDLFiles(run.set.get(), kPDLTypePDD)))
            return false;
    } else {
        PDLFileStep(run);
    }
    ReportProgress(run.ticket, 20);
    CDataSourceUserInfo record;
    const int32_t read = Gateway().GetDataSourceInfo(m_strServer, record);
    // Other read errors do not end the run; the devices are just not renamed.
    if (StepFailed(run, read) || !Check(run))
        return false;
    if (read == quarn_ap_internal_framework::kApOk)
        NameDevices(*run.set, record);
    ReportProgress(run.ticket, 30);
    return DataSteps(run);
}

bool CSDMToAP::ConnectStep(Run& run)
{
    // Reset first, so that a failed connect does not leave the count of an earlier run.
    m_nDeviceCount = 0;
    int32_t count = 0;
    int32_t code = 0;
    // Once connected, later runs only ask for the device count. An answer of "already initialized"
    // is accepted as a connection too.
    if (!m_bConnectedOnce) {
        code = Gateway().BlockConnectJP(m_strServer, m_strUser, m_strPassword, run.set->m_sessionID,
                                        count, run.set->m_locale);
        // A refused connect is tried again by the next first run.
        m_bConnectedOnce = code == 0 || code == quarn_ap_internal_framework::kApAlreadyInitialized;
    } else {
        code = Gateway().BlockGetDeviceCount(m_strServer, count);
    }
    if (code != 0 && code != quarn_ap_internal_framework::kApAlreadyInitialized) {
        run.result = code;
        return false;
    }
    // The locale the gateway reports replaces the requested one, in the set and in the session.
    run.set->m_locale = Gateway().GetLocale(m_strServer);
    if (run.set->m_locale != m_strLocale)
        m_strLocale = run.set->m_locale;
    m_nDeviceCount = count;
    if (IsSDMExiting(&Gateway(), this))
        return false;
    run.set->InitDeviceData(count);
    return !IsSDMExiting(&Gateway(), this);
}

void CSDMToAP::PDLFileStep(Run& run)
{
    // Relies on m_nDeviceCount, so ConnectStep has to come first; with no devices both loops do
    // nothing.
    for (int32_t i = 0; i < m_nDeviceCount; ++i)
        run.set->m_ppdLocations[i] = GetPPDFile(i);
    for (int32_t i = 0; i < m_nDeviceCount; ++i)
        run.set->m_pddLocations[i] = GetPDDFile(i);
}

bool CSDMToAP::DataSteps(Run& run)
{
    if ((run.flags & kDataFlagPaperCatalog) != 0) {
        if (run.first) {
            int32_t code = 0;
            // The version is kept in the set and copied into later runs, where a refresh tests it.
            // Failing to read it does not end the run.
            GetPaperCatalogVersion(m_strServer, run.set->m_pcVersion, code);
            if (StepFailed(run, UpdatePaperCatalog(run.set.get(), GetPCChecksum())))
                return false;
        } else if (run.set->m_pcVersion != UnchangingCatalogVersion &&
                   StepFailed(run, UpdatePaperCatalog(run.set.get(), GetPCChecksum()))) {
            return false;
        }
    }
    if (!Check(run))
        return false;
    ReportProgress(run.ticket, 50);
    const bool withDefaults = (run.flags & kDataFlagInstallableOptions) != 0;
    if (withDefaults && StepFailed(run, UpdateInstallableOptions(run.set.get(), true)))
        return false;
    if (!Check(run))
        return false;
    ReportProgress(run.ticket, 60);
    if ((run.flags & kDataFlagDynamicOptions) != 0 &&
        StepFailed(run, UpdateDynamicOptions(run.set.get())))
        return false;
    if (!Check(run))
        return false;
    ReportProgress(run.ticket, 70);
    if (StepFailed(run, UpdateLooseleafMasters(run.set->m_server, run.set->m_masters)))
        return false;
    RegisterForServerEvents(m_strServer);
    ReportProgress(run.ticket, 90);
    return Check(run);
}

bool CSDMToAP::Check(const Run& run) const
{
    return !IsCancelled(run.ticket) && !IsSDMExiting(&Gateway(), this);
}

bool CSDMToAP::StepFailed(Run& run, int32_t code) const
{
    // Each step's code replaces the one before, even when it does not end the run. Only -9 and
    // -102 do that, and they are also recorded as the server's last error. After a successful run
    // the result is therefore the code of the last step checked.
    run.result = code;
    if (code != kConnectionFailed && code != kTimedOut)
        return false;
    Gateway().SetLastError(m_strServer, code);
    return true;
}

void CSDMToAP::RunSucceeded(Run& run)
{
    if (run.ticket != nullptr)
        Store(run.ticket->nResult, ConvertResult(run.result));
    m_nLastResult = run.result;
    {
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        // The new set and the dirty flag change under one lock, so a reader of the text cannot see
        // the new set without the flag.
        SetSDMData(std::move(run.set));
        m_bTextDirty = true;
    }
    SetConnectionState(kStateConnected);
    // A refresh runs on the polling thread itself.
    if (run.first && (run.flags & kDataFlagPolling) != 0)
        CreatePollingThread();
    if (run.first) {
        CStdStr<wchar_t> memorySize;
        // Read before the lock is taken, which is then held just for the assignment.
        GetAttributeSingleAsString(MemorySizeAttribute, 0, memorySize);
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        m_strMemSize = memorySize;
    }
    // Progress goes out before Complete, which clears busy as the last write to the ticket.
    ReportProgress(run.ticket, 100);
    Complete(run.ticket, ConvertResult(run.result));
}

void CSDMToAP::RunFailed(Run& run)
{
    if (run.set != nullptr)
        run.set->Clear();
    // The current set is a separate object and keeps its data.
    run.set.reset();
    SetConnectionState(kStateFailed);
    const int32_t result = ConvertResult(run.result);
    m_nLastResult = result;
    // A progress of -1 marks the failed run.
    ReportProgress(run.ticket, -1);
    Complete(run.ticket, result);
}

void CSDMToAP::ReportProgress(SDMNBTicket* ticket, int32_t progress) const
{
    // Without a ticket the observer is not told either.
    if (ticket == nullptr)
        return;
    Store(ticket->nProgress, progress);
    if (m_progressObserver)
        m_progressObserver(progress);
}

int32_t CSDMToAP::RegisterForServerEvents(const CStdStr<wchar_t>& server)
{
    // Each run comes through here; the flag keeps the callback from being registered again.
    if (m_bEventsRegistered)
        return 0;
    m_bEventsRegistered = true;
    // The session's own pointer comes back to SECallback as userData, which uses it to find the
    // session.
    return Gateway().BlockRegisterForServerEvents(server, &SECallback, this);
}
