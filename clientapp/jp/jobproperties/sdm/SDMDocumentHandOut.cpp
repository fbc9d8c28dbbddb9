/*
 * Writes a data set as an XML document and hands the host a tagged copy of it.
 */
#include "SDMDocumentHandOut.h"

#include "SDMDocumentDeclaration.h"
#include "SDMKeyValueLists.h"
#include "SDMResultCodes.h"

#include "CSDMDataXMLWriter.h"
#include "SDMDocumentResults.h"

int32_t HandOutDocument(const CSDMData& set, uint32_t sections, int device, wchar_t** text)
{
    CStdStr<wchar_t> document;
    if (CSDMDataXMLWriter(&set).WriteXMLChanges(document, sections, device) != kSDMDocumentOk)
        return kSDMDocumentWriteFailed;
    DeclareUtf16(document);
    // The copy is separate from the local document, which is destroyed on return.
    return SDMAllocWFromString(document, text) ? kSDMOk : kSDMOutOfMemory;
}
