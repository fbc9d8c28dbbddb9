// Job actions and single job attributes.
#include "CSDMToAP.h"

#include "SDMKeyValueLists.h"
#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/CApplicationProcessor.h"
#include "gateway/SingletonHolderMod.h"

using namespace quarn_ap_internal_framework;

// Sends an action on a job to the server, and reads one job attribute together with its display
// text. Action numbers are turned into the gateway's enum: 3 and 4 both become kJobActionHold, and
// a number without a case, such as 0 or 6, becomes kJobActionRipHold instead of an error. Both
// calls deal with the connection before they check their arguments, so a connection failure is
// reported ahead of a null parameter.
enumJobAction CSDMToAP::ConvertJobAction(int32_t action)
{
    switch (action) {
    case 1:
        return kJobActionPrintRush;
    case 2:
        return kJobActionPrintNext;
    case 3:
    case 4:
        return kJobActionHold;
    case 5:
        return kJobActionDelete;
    case 7:
        return kJobActionPrint;
    case 8:
        return kJobActionPrintHold;
    case 9:
        return kJobActionDuplicate;
    case 10:
        return kJobActionRemoveRasterData;
    case 11:
        return kJobActionCancel;
    default:
        return kJobActionRipHold;
    }
}

int32_t CSDMToAP::SDMPerformJobAction(const wchar_t* jobId, int32_t action, bool wait)
{
    const int32_t code = WaitForConnection();
    if (code != kSDMOk)
        return code;
    if (jobId == nullptr)
        return kSDMNullParameter;
    return ConvertResult(Gateway().PerformJobAction(m_strServer, jobId, ConvertJobAction(action), wait));
}

int32_t CSDMToAP::SDMGetJobAttribute(const wchar_t* jobId, const wchar_t* key, wchar_t** value,
                                     wchar_t** displayValue)
{
    int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (jobId == nullptr || key == nullptr || value == nullptr || displayValue == nullptr)
        return kSDMNullParameter;
    if (!IsConnectFinished(code))
        return code;
    CStdStr<wchar_t> found;
    CStdStr<wchar_t> display;
    code = Gateway().GetJobAttribute(m_strServer, jobId, key, found, display);
    if (code != 0)
        return ConvertResult(code);
    // The display text is tried only after the value's text succeeded, so with kSDMOutOfMemory
    // *value may already hold its text.
    if (!SDMAllocWFromString(found, value) || !SDMAllocWFromString(display, displayValue))
        return kSDMOutOfMemory;
    return kSDMOk;
}
