// Printing a job, unarchiving it first when it lies in the server's archive.
#include "CSDMToAP.h"

#include "SDMKeyValueLists.h"
#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "SDMHeap.h"
#include "gateway/SingletonHolderMod.h"

using namespace quarn_ap_internal_framework;

namespace {

// Prints a job by its id, making an unarchived copy first if the server reports the job as
// archived. The copy has an id of its own, and it is this id that gets printed. The methods wait
// for the connection before they look at their arguments.
constexpr int32_t PrintAction = 7; // the interface's action code of printing

// An attribute that cannot be read counts as "not archived".
bool IsArchived(const CStdStr<wchar_t>& server, const wchar_t* jobId)
{
    CStdStr<wchar_t> value;
    if (Gateway().BlockGetJobAttribute(server, jobId, L"is archived?", value) != kApOk)
        return false;
    // Case does not matter: "YES" counts as archived, while an empty value does not.
    return value.CompareNoCase(L"yes") == 0;
}

} // namespace

int32_t CSDMToAP::SDMUnarchiveJob(const wchar_t* jobId, wchar_t** newJobId)
{
    int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (jobId == nullptr || newJobId == nullptr)
        return kSDMNullParameter;
    if (!IsConnectFinished(code))
        return code;
    CStdStr<wchar_t> created;
    code = Gateway().BlockUnarchiveJob(m_strServer, jobId, created);
    if (code != kApOk)
        return ConvertResult(code);
    return SDMAllocWFromString(created, newJobId) ? kSDMOk : kSDMOutOfMemory;
}

int32_t CSDMToAP::SDMPrintJob(const wchar_t* jobId)
{
    const int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (jobId == nullptr)
        return kSDMNullParameter;
    if (!IsArchived(m_strServer, jobId))
        return SDMPerformJobAction(jobId, PrintAction, /*wait=*/true);
    // The new id is allocated by SDMUnarchiveJob and owned here, so it is freed after the print
    // action whatever its result. If unarchiving fails, nothing is printed and its code is
    // returned.
    wchar_t* restored = nullptr;
    const int32_t unarchived = SDMUnarchiveJob(jobId, &restored);
    if (unarchived != kSDMOk)
        return unarchived;
    const int32_t printed = SDMPerformJobAction(restored, PrintAction, /*wait=*/true);
    SDMFree(restored);
    return printed;
}
