// Start-up: the settings, the server-communication object with the request-name table, and the
// request processor.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "processing/CRequestProcessor.h"
#include "comm/ConcordStep.h"
#include "gateway/RequestNames.h"
#include "StrFmt.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

namespace {

// Brings the gateway up in a fixed order: the settings are checked and stored, the feature flags
// completed, the communication object created with a table from request name to step, and the
// request processor started last. Each stage uses what the one before left in the members: the
// communication object is set up from the completed flags, and the table's steps point into that
// object. AddRequest later copies pointers from this table into each request.
constexpr double kIntervalMin = 0.01;  // seconds
constexpr double kIntervalMax = 0.5;   // seconds

// Protocols that are known but not built.
constexpr int32_t FirstUnbuiltProtocol = 2;
constexpr int32_t LastUnbuiltProtocol = 4;

// Only the low 32 bits of the feature flags are fixed up: the job log needs the job-log data,
// and everything read per device needs the device data.
constexpr uint64_t LowFlags = 0xFFFFFFFFu;
// Contains kAppFlagJobLogData, so asking for the job log leads to the device data in two steps;
// see FixUpFlags.
constexpr uint64_t FlagsNeedingDeviceData = kAppFlagRipInfo | kAppFlagMixedMedia |
                                            kAppFlagMediaTypes | kAppFlagColumns |
                                            kAppFlagJobSession | kAppFlagJobLogData |
                                            kAppFlagJobStatus | kAppFlagAttrEvents;

// Holds a pointer to a member function, not a bound call, so the table can be constexpr; the
// object is supplied when the registry is filled.
struct RequestRow
{
    const char* name;
    ConcordStep::Member transaction;
};

// Each line of RequestNames.def gives one row with its text and its step; the constant is not used
// in this expansion.
constexpr RequestRow RequestRows[] = {
#define AP_REQUEST_NAME(constant, text, transaction) {text, &CComm_Concord::transaction},
#include "gateway/RequestNames.def"
#undef AP_REQUEST_NAME
};

} // namespace

int32_t CApplicationProcessor::Initialize(enumCommProtocol protocol,
                                          const stAppSettings* settings)
{
    if (m_bInitialized)
        return kApAlreadyInitialized;
    // Set before the checks below, so a repeated call gets kApAlreadyInitialized even if this one
    // returns an error code.
    m_bInitialized = true;
    ReadMachineName();
    InitializeErrorHandling();
    if (settings != nullptr) {
        const int32_t encoding = CheckEncoding(settings->m_strEncoding);
        if (encoding != kApOk)
            return encoding;
        StoreSettings(*settings);
    }
    // Tested ahead of the general check so that 2 to 4 report kApNotImplemented, while other
    // foreign values report kApUnknownProtocol.
    if (protocol >= FirstUnbuiltProtocol && protocol <= LastUnbuiltProtocol)
        return kApNotImplemented;
    if (protocol != kCommProtocolConcord)
        return kApUnknownProtocol;
    // Must come before the communication object is created, which is given the flags as they stand
    // then.
    FixUpFlags();
    const int32_t functors = InitializeFunctorsForConcordProtocol();
    if (functors != kApOk)
        return functors;
    StartRequestProcessor();
    return kApOk;
}

int32_t CApplicationProcessor::CheckEncoding(const CStdStr<wchar_t>& encoding) const
{
    // This word, in any letter case, passes without being in the encoding set.
    if (encoding.CompareNoCase(L"UNSUPPORTED") == 0)
        return kApOk;
    return IsSupportedEncoding(StrFmt::String2string(encoding, /*keepByteOrderMark=*/false))
               ? kApOk
               : kApEncodingNotSupported;
}

void CApplicationProcessor::StoreSettings(const stAppSettings& settings)
{
    StoreTmpPath(settings.m_strTmpPath);
    m_stSettings.m_nFlags = settings.m_nFlags;
    m_stSettings.m_strEncoding = settings.m_strEncoding;
    m_stSettings.m_nTimeout = settings.m_nTimeout;
    m_stSettings.m_strColorPassword = settings.m_strColorPassword;
    // Forces the interval into 0.01 to 0.5 seconds: 2.0 becomes 0.5 and 0 becomes 0.01.
    m_stSettings.m_dUpdateInterval =
        std::clamp(settings.m_dUpdateInterval, kIntervalMin, kIntervalMax);
}

void CApplicationProcessor::FixUpFlags()
{
    uint64_t low = m_stSettings.m_nFlags & LowFlags;
    // Must run before the device test, since the flag it adds is one of those tested there. With
    // only kAppFlagJobLog set, the result also has the job-log data and the device data.
    if ((low & kAppFlagJobLog) != 0)
        low |= kAppFlagJobLogData;
    if ((low & FlagsNeedingDeviceData) != 0)
        low |= kAppFlagDeviceData;
    // The high 32 bits are put back unchanged.
    m_stSettings.m_nFlags = (m_stSettings.m_nFlags & ~LowFlags) | low;
}

int32_t CApplicationProcessor::InitializeFunctorsForConcordProtocol()
{
    auto comm = std::make_unique<CComm_Concord>(this);
    // Old steps hold a plain pointer to the old communication object, so they are dropped before
    // m_pComm is replaced.
    ReleaseFunctorPtrs();
    comm->Initialize(m_stSettings.m_nFlags);
    comm->SetColorPassword(m_stSettings.m_strColorPassword);
    m_pComm = std::move(comm);
    m_pCheckActionProgress = std::make_unique<StepFunctor>(
        ConcordStep{m_pComm.get(), &CComm_Concord::CheckActionProgress});
    m_pProgressCalculation = std::make_unique<StepFunctor>(
        ConcordStep{m_pComm.get(), &CComm_Concord::TransactionProgressCalculation});
    for (const RequestRow& row : RequestRows) {
        CUserRequestFunctors& entry = m_mapRequestFunctors[CStdStr<wchar_t>(row.name)];
        entry.m_pTransaction =
            std::make_unique<StepFunctor>(ConcordStep{m_pComm.get(), row.transaction});
        // All entries share these two functors, which the gateway owns; only the transaction step
        // belongs to the entry.
        entry.m_pCheckProgress = m_pCheckActionProgress.get();
        entry.m_pCalcProgress = m_pProgressCalculation.get();
    }
    return kApOk;
}

// Goes from user to used: the registry borrows the two shared functors, and all functors point at
// m_pComm, which is released last.
void CApplicationProcessor::ReleaseFunctorPtrs()
{
    m_mapRequestFunctors.clear();
    m_pCheckActionProgress.reset();
    m_pProgressCalculation.reset();
    m_pComm.reset();
}

void CApplicationProcessor::StartRequestProcessor()
{
    // A processor that already exists is kept, along with its interval.
    if (m_pRequestProcessor != nullptr)
        return;
    m_pRequestProcessor = std::make_unique<CRequestProcessor>(*this);
    m_pRequestProcessor->SetEventUpdateInterval(m_stSettings.m_dUpdateInterval);
    m_pRequestProcessor->Initialize();
}

} // namespace quarn_ap_internal_framework
