#pragma once

#include "CStdString.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

// One entry of a server directory, as a directory listing found it.
struct CFileSystemItem
{
    // Type codes of an entry.
    static constexpr int32_t TypeDirectory = 10; // flag bit 0x4
    static constexpr int32_t TypeFile = 11;      // flag bit 0x1 or 0x2
    static constexpr int32_t TypeOther = 12;

    CStdStr<wchar_t> m_strName;
    int32_t m_nType = TypeOther;
    int64_t m_nModified = 0; // the listing's modification time
    int64_t m_nSize = 0;     // the listing's size
};

} // namespace quarn_ap_internal_framework
