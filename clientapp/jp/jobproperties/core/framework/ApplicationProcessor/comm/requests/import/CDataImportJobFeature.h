#pragma once

#include "CStdString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quarn_ap_internal_framework {

struct CCalderDriveInfo;

// The import-job feature of a data source: the names of its virtual printers, the drives of its
// file-transfer root and the mask of the page-description languages it accepts. Owns its drive
// records.
struct CDataImportJobFeature
{
    std::vector<CStdStr<wchar_t>> m_vVirtualPrinters;
    std::vector<std::unique_ptr<CCalderDriveInfo>> m_vDrives;
    int32_t m_nSupportedPDLTypes = 0;
};

} // namespace quarn_ap_internal_framework
