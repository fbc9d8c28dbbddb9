#pragma once

#include "CStdString.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

// A local file to put into the user's mailbox as an imported job; the two numbers go to the
// server unchanged.
class CDataImportJob
{
public:
    int32_t m_nFirst = 0;
    CStdStr<wchar_t> m_strLocalFile; // full path of the file to upload
    int32_t m_nSecond = 0;
    int32_t m_nImportNumber = 0; // set by the request at its end
};

} // namespace quarn_ap_internal_framework
