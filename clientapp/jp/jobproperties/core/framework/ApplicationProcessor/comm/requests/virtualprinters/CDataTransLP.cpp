/*
 * Settles who deletes a listing's printer records. Only the constructor taking a vector by
 * reference sets the owning flag; it copies pointers, not records, so the caller must not delete
 * them as well.
 */
#include "comm/requests/virtualprinters/CDataTransLP.h"

#include "comm/requests/virtualprinters/CDataVirtualPrinter.h"

namespace quarn_ap_internal_framework {

CDataTransLP::CDataTransLP(const std::vector<CDataVirtualPrinter*>& printers)
    : m_pPrinters(new std::vector<CDataVirtualPrinter*>(printers)), m_bOwnsPrinters(true)
{}

CDataTransLP::CDataTransLP(std::vector<CDataVirtualPrinter*>* printers) : m_pPrinters(printers) {}

CDataTransLP::CDataTransLP(CDataImportJobFeature* feature) : m_pImportJobFeature(feature) {}

CDataTransLP::~CDataTransLP()
{
    // m_pPrinters may be null on this path.
    if (!m_bOwnsPrinters)
        return;
    for (CDataVirtualPrinter* printer : *m_pPrinters)
        delete printer;
    delete m_pPrinters;
}

} // namespace quarn_ap_internal_framework
