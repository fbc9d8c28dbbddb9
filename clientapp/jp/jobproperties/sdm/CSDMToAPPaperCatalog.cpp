// The paper catalog of a session's sets: reloaded only when the server's checksum says that it
// changed.
#include "CSDMToAP.h"

#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/CApplicationProcessor.h"
#include "gateway/SingletonHolderMod.h"

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::SingletonHolderMod;

namespace {

// Decides whether the paper catalog has to be loaded again and loads it into a set. The server's
// checksum is compared with the one the caller knows, and only a difference or a missing checksum
// leads to a reload. Servers without a catalog feature skip the whole exchange.
constexpr int32_t NoChecksum = -1;

} // namespace

bool CSDMToAP::HasPaperCatalog() const
{
    return SDMIsServerFeatureSupported(L"PRODUCTION1_PAPER_CATALOG") ||
           SDMIsServerFeatureSupported(L"NONPPP_PAPER_CATALOG");
}

bool CSDMToAP::IsPaperCatalogUpdateNeeded(const CStdStr<wchar_t>& /*server*/, int32_t knownChecksum,
                                          int32_t& newChecksum, int32_t& code)
{
    if (!HasPaperCatalog())
        return false;
    int32_t checksum = NoChecksum;
    code = Gateway().BlockGetPCChecksum(m_strServer, checksum);
    if (code != 0)
        return false;
    // Known 5 and answer 5 means no reload. Known -1 and answer -1 still asks for one, because -1
    // is no checksum to compare.
    if (checksum == knownChecksum && checksum != NoChecksum)
        return false;
    newChecksum = checksum;
    return true;
}

int32_t CSDMToAP::UpdatePaperCatalog(CSDMData* set, int32_t knownChecksum)
{
    if (set == nullptr)
        return kSDMNullParameter;
    int32_t newChecksum = NoChecksum;
    int32_t code = 0;
    // False also covers a failed checksum query; code tells the two apart and stays 0 when nothing
    // had to be done.
    if (!IsPaperCatalogUpdateNeeded(set->m_server, knownChecksum, newChecksum, code))
        return ConvertResult(code);
    set->ClearPCData();
    const int32_t loaded = Gateway().BlockGetPCData(set->m_server, set->m_media, set->m_columns);
    if (loaded == 0) {
        // Recorded only after a successful load, so a failed one is not taken for the new catalog
        // later.
        set->m_pcChecksum = newChecksum;
        Gateway().BlockGetFullPCData(set->m_server, set->m_media, set->m_columns);
    }
    return ConvertResult(loaded);
}

int32_t CSDMToAP::GetPaperCatalogVersion(const CStdStr<wchar_t>& /*server*/,
                                         CStdStr<wchar_t>& version, int32_t& code)
{
    if (!HasPaperCatalog())
        return kSDMNoPaperCatalog;
    code = Gateway().BlockGetPCVersion(m_strServer, version);
    return ConvertResult(code);
}
