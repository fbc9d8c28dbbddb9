/*
 * Builds the action data from the caller's record: the job id becomes UTF-8, size and format
 * become numeric codes, and the page list is copied along with one zeroed name buffer per page.
 */
#include "comm/requests/pages/CDataActionServerFileName.h"

#include "StrFmt.h"

#include <iterator>

namespace quarn_ap_internal_framework {

CDataActionServerFileName::CDataActionServerFileName(const CDataServerFileNames& record)
    : CDataActionConcord(false),
      m_pszJobId(StrFmt::String2string(record.m_strJobId, /*keepByteOrderMark=*/false)),
      m_pPages(record.m_vPages), m_nPages(static_cast<int32_t>(record.m_vPages.size())),
      m_nSizeCode(SizeCode(record.m_eSize)), m_fScale(record.m_fScale), m_nWidth(record.m_nWidth),
      m_nHeight(record.m_nHeight), m_nFormatCode(FormatCode(record.m_strFormat)),
      m_ppszNames(record.m_vPages.size())
{
    for (auto& name : m_ppszNames)
        name.fill('\0');
}

int32_t CDataActionServerFileName::FormatCode(const CStdStr<wchar_t>& format)
{
    static const wchar_t* const formats[] = {L"rgb", L"ppm",  L"tiff", L"jpg",
                                             L"bmp", L"cmyk", L"png",  L"pdf"};
    // The code is the position in the table, so reordering the table changes what is sent: "tiff"
    // gives 2.
    for (int32_t code = 0; code < static_cast<int32_t>(std::size(formats)); ++code) {
        if (format == formats[code])
            return code;
    }
    return -1;
}

int32_t CDataActionServerFileName::SizeCode(int32_t size)
{
    // Catches a number outside the enum's range, such as 4, which becomes -1.
    return size >= kImageSizeThumbnail && size <= kImageSizeLarge ? size : -1;
}

} // namespace quarn_ap_internal_framework
