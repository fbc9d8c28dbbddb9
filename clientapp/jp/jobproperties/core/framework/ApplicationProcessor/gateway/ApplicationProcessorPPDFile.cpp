// The gateway's request for a description file of a device.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CPPDFileSelectionRule.h"
#include "gateway/RequestNames.h"
#include "StrFmt.h"

#include <new>

namespace quarn_ap_internal_framework {

// Copies a selection rule and the data source into a file-transfer payload, queues it under the
// GetPPDFile name and returns the request id, or the final result code when wait is set.
int32_t CApplicationProcessor::GetPPDFile(const CStdStr<wchar_t>& dataSource,
                                          const CPPDFileSelectionRule& rule, bool wait)
{
    try {
        auto payload = std::make_unique<CDataTransFileTransfer>();
        payload->m_strDataSrc = dataSource;
        payload->m_sDataSrc = StrFmt::String2string(dataSource, /*keepByteOrderMark=*/false);
        payload->m_sLocalPath = rule.m_sLocalPath;
        payload->m_nDevice = rule.m_nNumber;
        payload->m_sPDL = rule.m_sPDLType;
        payload->m_sLocale = rule.m_sLocale;
        auto request = std::make_shared<CUserRequest>();
        request->m_pTransData = std::move(payload);
        const int32_t id = AddRequest(CStdStr<wchar_t>(FUNC_NAME_GetPPDFile), request, dataSource);
        // A negative value is the reason the request was not queued and goes back as it is, even
        // when the caller asked to wait.
        return id < 0 ? id : GetResult(id, wait, dataSource);
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

} // namespace quarn_ap_internal_framework
