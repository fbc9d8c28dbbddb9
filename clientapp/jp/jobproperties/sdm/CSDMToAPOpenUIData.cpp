// The refresh of the current set before a job-properties window opens (slot 18).
#include "CSDMToAP.h"

#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "SDMMutex.h"

#include <mutex>

int32_t CSDMToAP::SDMUpdateOpenUIData()
{
    {
        // Held through the refreshes, so that a refresh run cannot replace the set under them.
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        if (m_pSDMData == nullptr)
            return kSDMNullParameter;
        CSDMData& set = *m_pSDMData;
        const int32_t knownChecksum = set.m_pcChecksum;
        int32_t newChecksum = -1;
        int32_t code = kSDMOk;
        if (IsPaperCatalogUpdateNeeded(set.m_server, knownChecksum, newChecksum, code) &&
            newChecksum != knownChecksum && UpdatePaperCatalog(&set, knownChecksum) == kSDMOk)
            m_bTextDirty = true;
        if (code == quarn_ap_internal_framework::kRpcConnectionFailed)
            return kSDMConnectFailed;
        if (UpdateTintwellOptions(&set) == kSDMOk)
            m_bTextDirty = true;
        (void)UpdateLooseleafMasters(set.m_server, set.m_masters);
        m_bTextDirty = true;
    }
    (void)CallServerDataCallback();
    return kSDMOk;
}
