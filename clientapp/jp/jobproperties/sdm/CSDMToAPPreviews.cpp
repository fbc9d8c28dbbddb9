// Page previews of a job: a page's thumbnail and the number of pages.
#include "CSDMToAP.h"

#include "SDMKeyValueLists.h"
#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "gateway/SingletonHolderMod.h"

#include <limits>

using namespace quarn_ap_internal_framework;

namespace {

// A probe that failed this way says nothing about the page: the connection is gone or slow.
bool IsTransportFailure(int32_t code)
{
    return code == kRpcConnectionFailed || code == kRpcTimeout;
}

// The number of pages from the first that have a preview: 0 with the count, or the
// processor's code of the first probe when no page has one or of a probe that failed in
// transport.
int32_t ProbePreviewPages(const CStdStr<wchar_t>& server, const CStdStr<wchar_t>& jobId,
                          int32_t& count)
{
    int32_t page = 0;
    for (; page < std::numeric_limits<int32_t>::max(); ++page) {
        const int32_t probe = Gateway().BlockDoesPreviewPageThumbnailPNGExist(server, jobId, page);
        if (probe == 0)
            continue;
        if (page == 0 || IsTransportFailure(probe))
            return probe;
        break;
    }
    count = page;
    return 0;
}

} // namespace

int32_t CSDMToAP::SDMGetPreviewPagesCount(const wchar_t* jobId, int32_t* count)
{
    int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (jobId == nullptr || count == nullptr)
        return kSDMNullParameter;
    if (!IsConnectFinished(code))
        return code;
    long pages = 0;
    if (Gateway().BlockGetPreviewPagesCount(m_strServer, jobId, pages) == 0 && pages > 0) {
        *count = static_cast<int32_t>(pages);
        return kSDMOk;
    }
    return ConvertResult(ProbePreviewPages(m_strServer, jobId, *count));
}

int32_t CSDMToAP::SDMGetPreviewPageThumbnailPNG(const wchar_t* jobId, int32_t page, wchar_t** path,
                                                int32_t* rotation)
{
    const int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (jobId == nullptr || path == nullptr || rotation == nullptr)
        return kSDMNullParameter;
    CStdStr<wchar_t> localPath = *path != nullptr ? *path : L"";
    int degrees = 0;
    const int32_t fetched =
        Gateway().BlockGetPreviewPageThumbnailPNG(m_strServer, jobId, page, localPath, degrees);
    if (fetched != 0)
        return ConvertResult(fetched);
    *rotation = degrees;
    if (*path == nullptr && !SDMAllocWFromString(localPath, path))
        return kSDMOutOfMemory;
    return kSDMOk;
}
