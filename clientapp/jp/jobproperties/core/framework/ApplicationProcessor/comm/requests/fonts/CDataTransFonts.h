#pragma once

#include "processing/CDataTransaction.h"
#include "comm/requests/fonts/FontRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// The payload of the font requests: the font lists of the devices (font-list request), the font
// operations to perform (add and delete requests, performed last first) and the path of backup
// and restore. A copy takes the names, format, lists and operations, never the path or the
// backup option, which the target keeps (empty and false for a new copy).
class CDataTransFonts : public CDataTransaction
{
public:
    CDataTransFonts() = default;
    CDataTransFonts(const CDataTransFonts& other);
    CDataTransFonts& operator=(const CDataTransFonts& other);
    ~CDataTransFonts() override = default;

    int32_t m_nFontFormat = -1;
    std::vector<std::vector<stFontInfo>> m_vDeviceFonts;  // in device-index order
    std::vector<stManageFontInfo> m_vManageFonts;
    std::string m_sPath;
    bool m_bBackupOption = false;  // set by the backup and restore entry points, never read
};

} // namespace quarn_ap_internal_framework
