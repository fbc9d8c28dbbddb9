// The server-data document of a session and the data it copies between sets.
#include "CSDMToAP.h"

#include "SDMDocumentDeclaration.h"
#include "SDMResultCodes.h"

#include "CSDMDataXMLWriter.h"
#include "SDMDataSections.h"
#include "SDMDocumentResults.h"
#include "SDMMutex.h"

#include <mutex>

// Rewrites the session's XML text when its data has changed, and copies the session's masters into
// another set, both under g_GetSetSDMMutex. UpdateXML does nothing unless m_bTextDirty is set, so
// code that changes the data must set that flag first.
void CSDMToAP::UpdateXML(CStdStr<wchar_t>& text)
{
    std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
    if (!m_bTextDirty)
        return;
    CStdStr<wchar_t> document;
    const CSDMDataXMLWriter writer(m_pSDMData.get());
    // A failed write keeps the old text and leaves the flag set, so the next call tries again.
    if (writer.WriteXMLChanges(document, kSDMFullDocument, kSDMAllDevices) != kSDMDocumentOk)
        return;
    DeclareUtf16(document);
    text.swap(document);
    m_bTextDirty = false;
}

int32_t CSDMToAP::CopyLooseleafData(CSDMData* set) const
{
    if (set == nullptr)
        return kSDMNullParameter;
    std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
    if (m_pSDMData != nullptr)
        set->m_masters = m_pSDMData->m_masters;
    else
        set->m_masters.clear();
    return kSDMOk;
}
