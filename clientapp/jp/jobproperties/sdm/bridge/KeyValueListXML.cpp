/*
 * Writes a key-value list as a small XML document, building it completely before touching the
 * caller's text.
 */
#include "JPWHelpers.h"

#include "gateway/ApResultCodes.h"
#include "XMLTextWriter.h"

using quarn_ap_internal_framework::kApEncodingNotSupported;

namespace {

// A string view must not be built from a null pointer, so null becomes an empty view.
std::wstring_view TextOf(const wchar_t* text)
{
    return text == nullptr ? std::wstring_view() : std::wstring_view(text);
}

} // namespace

int32_t WriteKeyValueChangesToXML(const SDMKeyValueList* list, CStdStr<wchar_t>& text)
{
    XMLTextWriter xml(/*referenceBreaksInValues=*/true);
    xml.Open(L"SDMKeyValueListData");
    xml.Open(L"KeyValueList");
    // A null list or null array counts as 0, and a negative count never enters the loop.
    const int32_t count = list == nullptr || list->pKeyValues == nullptr ? 0 : list->nCount;
    for (int32_t i = 0; i < count; ++i) {
        xml.Open(L"KeyValue");
        xml.Attribute(L"key", TextOf(list->pKeyValues[i].szKey));
        xml.Attribute(L"value", TextOf(list->pKeyValues[i].szValue));
        xml.Close();
    }
    xml.Close();
    xml.Close();
    // Checked before Take, so a refused document leaves `text` unchanged.
    if (xml.HasUnwritableCharacter())
        return kApEncodingNotSupported;
    text = xml.Take();
    return 0;
}
