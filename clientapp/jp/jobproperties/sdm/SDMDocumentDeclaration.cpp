/*
 * Rewrites a double-quoted UTF-8 encoding declaration in place.
 */
#include "SDMDocumentDeclaration.h"

void DeclareUtf16(CStdStr<wchar_t>& document)
{
    document.Replace(L"encoding=\"UTF-8\"", L"encoding=\"UTF-16\"");
    document.Replace(L"encoding=\"utf-8\"", L"encoding=\"UTF-16\"");
}
