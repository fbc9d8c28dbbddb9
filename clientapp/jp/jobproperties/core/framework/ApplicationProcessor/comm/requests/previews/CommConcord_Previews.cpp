// Page previews of a connected server's jobs on the caller's thread: whether a page has one,
// its download into a local file, and the page counts. Callers number pages from 0, the server
// from 1.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "StrFmt.h"

#include <string>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t LookupTimeoutSeconds = 90;
constexpr int32_t DownloadTimeoutSeconds = 30;
constexpr int32_t JpegFormatCode = 3;
constexpr std::size_t FileNameBytes = 256;

std::string Utf8(const CStdStr<wchar_t>& text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// Raises the handle's time-out for its own life. Every call on the handle meanwhile sees it.
class ScopedTimeout
{
public:
    ScopedTimeout(ConcordServerHandle* handle, int32_t seconds) : m_handle(handle)
    {
        INIT_getTimeout(m_handle, &m_saved, nullptr);
        INIT_setTimeout(m_handle, seconds, nullptr);
    }
    ~ScopedTimeout() { INIT_setTimeout(m_handle, m_saved, nullptr); }
    ScopedTimeout(const ScopedTimeout&) = delete;
    ScopedTimeout& operator=(const ScopedTimeout&) = delete;

private:
    ConcordServerHandle* m_handle;
    int32_t m_saved = 0;
};

// The server file of a page's preview: the newer lookup with its orientation code, else the
// older one (orientation 0). The last lookup's code.
int32_t LookUpPreview(ConcordSessionHandle* session, const std::string& jobId, long page,
                      char (&fileName)[FileNameBytes], int32_t& orientation)
{
    const auto serverPage = static_cast<int32_t>(page + 1);
    const int32_t result = JOBM_getPreviewFilename2(session, jobId.c_str(), serverPage, 0, 0, 0, 0,
                                                    JpegFormatCode, fileName, &orientation,
                                                    nullptr);
    if (result == 0)
        return 0;
    orientation = 0;
    return JOBM_getPreviewFilename(session, jobId.c_str(), serverPage, 0, 0, 0, 0, JpegFormatCode,
                                   fileName, nullptr);
}

int RotationOf(int32_t orientation)
{
    switch (orientation) {
    case 2:
        return 90;
    case 3:
        return 270;
    case 4:
        return 180;
    default:
        return 0;
    }
}

// Whether a failed lookup means the connection failed or timed out rather than "no preview".
bool IsTransportFailure(int32_t result)
{
    return result == kRpcConnectionFailed || result == kRpcTimeout;
}

} // namespace

int32_t CComm_Concord::BlockDoesPreviewPageThumbnailPNGExist(const CStdStr<wchar_t>& dataSource,
                                                             const CStdStr<wchar_t>& jobId,
                                                             long page)
{
    ConcordSessionHandle* session = GetJOBMSessionHandle(dataSource);
    if (GetSrvTicket(dataSource) == nullptr || !IsSessionOpen(session))
        return kApDataSourceNotFound;
    ScopedTimeout timeout(GetSrvHandle(dataSource), LookupTimeoutSeconds);
    char fileName[FileNameBytes] = {};
    int32_t orientation = 0;
    return LookUpPreview(session, Utf8(jobId), page, fileName, orientation);
}

int32_t CComm_Concord::BlockGetPreviewPageThumbnailPNG(const CStdStr<wchar_t>& dataSource,
                                                       const CStdStr<wchar_t>& jobId, long page,
                                                       CStdStr<wchar_t>& localPath, int& rotation)
{
    CServerTicket* ticket = GetSrvTicket(dataSource);
    ConcordSessionHandle* session = GetJOBMSessionHandle(dataSource);
    if (ticket == nullptr || !IsSessionOpen(session))
        return kApDataSourceNotFound;
    ScopedTimeout timeout(GetSrvHandle(dataSource), DownloadTimeoutSeconds);
    char fileName[FileNameBytes] = {};
    int32_t orientation = 0;
    int32_t result = LookUpPreview(session, Utf8(jobId), page, fileName, orientation);
    if (result != 0) {
        rotation = 0;
        return result;
    }
    if (!IsSessionOpen(&ticket->m_FTSession))
        result = FT_openSession(GetSrvHandle(dataSource), &ticket->m_FTSession, nullptr);
    if (result == 0 && IsSessionOpen(&ticket->m_FTSession))
        result = FT_getFile(&ticket->m_FTSession, fileName, Utf8(localPath).c_str(), nullptr);
    rotation = RotationOf(orientation);
    return result;
}

int32_t CComm_Concord::BlockGetPreviewPagesCount(const CStdStr<wchar_t>& dataSource,
                                                 const CStdStr<wchar_t>& jobId, long& count)
{
    ConcordSessionHandle* session = GetJOBMSessionHandle(dataSource);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    int32_t pages = 0;
    const int32_t result = JOBM_getNumPages(session, Utf8(jobId).c_str(), &pages, nullptr);
    if (result == 0)
        count = pages;
    return result;
}

// A lookup that fails because the connection failed or timed out ends the probe with its code;
// only a page without preview ends the count.
int32_t CComm_Concord::BlockGetPreviewPagesCountEx(const CStdStr<wchar_t>& dataSource,
                                                   const CStdStr<wchar_t>& jobId, long& count)
{
    if (!IsSessionOpen(GetJOBMSessionHandle(dataSource)))
        return kApDataSourceNotFound;
    for (long page = 0;; ++page) {
        const int32_t result = BlockDoesPreviewPageThumbnailPNGExist(dataSource, jobId, page);
        if (IsTransportFailure(result))
            return result;
        if (result != 0) {
            count = page;
            return 0;
        }
    }
}

} // namespace quarn_ap_internal_framework
