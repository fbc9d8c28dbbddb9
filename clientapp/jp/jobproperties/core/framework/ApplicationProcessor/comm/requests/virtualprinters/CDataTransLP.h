#pragma once

#include "processing/CDataTransaction.h"

#include <vector>

namespace quarn_ap_internal_framework {

class CDataVirtualPrinter;
struct CDataImportJobFeature;

// The payload of a listing of a server's virtual printers: the listing appends one new record
// per printer to `printers` and each printer's name to the feature's names, whichever is set.
// The records belong to the vector's owner: the caller's, or this payload's when it made a copy.
class CDataTransLP : public CDataTransaction
{
public:
    // A copy of the caller's vector, owned with the records it points to.
    explicit CDataTransLP(const std::vector<CDataVirtualPrinter*>& printers);
    // The caller's vector, not owned.
    explicit CDataTransLP(std::vector<CDataVirtualPrinter*>* printers);
    explicit CDataTransLP(CDataImportJobFeature* feature);
    // An owned vector goes with every record it points to.
    ~CDataTransLP() override;
    CDataTransLP(const CDataTransLP&) = delete;
    CDataTransLP& operator=(const CDataTransLP&) = delete;

    CDataImportJobFeature* m_pImportJobFeature = nullptr;
    std::vector<CDataVirtualPrinter*>* m_pPrinters = nullptr;
    bool m_bOwnsPrinters = false;
};

} // namespace quarn_ap_internal_framework
