#pragma once

#include "comm/CDataActionConcord.h"
#include "comm/requests/pages/CDataServerFileNames.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// The action data of "GetServerFileNames": what is sent for each page, the page being asked
// for (from 1) and a 256-byte buffer per page for the server's answer.
class CDataActionServerFileName : public CDataActionConcord
{
public:
    static constexpr std::size_t NameBytes = 256;

    explicit CDataActionServerFileName(const CDataServerFileNames& record);
    ~CDataActionServerFileName() override { ReleaseTicket(); }

    // The format as sent: "rgb" 0 ... "pdf" 7, exactly; -1 for any other text.
    static int32_t FormatCode(const CStdStr<wchar_t>& format);
    // The size as sent: 0 to 3, else -1.
    static int32_t SizeCode(int32_t size);

    std::string m_pszJobId; // UTF-8
    std::vector<int32_t> m_pPages;
    int32_t m_nPages = 0;
    int32_t m_nIndex = 1;
    int32_t m_nSizeCode = -1;
    float m_fScale = 0.0f;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nFormatCode = -1;
    std::vector<std::array<char, NameBytes>> m_ppszNames;
};

} // namespace quarn_ap_internal_framework
