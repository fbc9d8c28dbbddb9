#include "JPWHelpers.h"

#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace {

wxString TextOf(const wchar_t* text)
{
    return text == nullptr ? wxString() : wxString(text);
}

} // namespace

void WriteKeyValueChangesToXML(const SDMKeyValueList* list, CStdStr<wchar_t>& text)
{
    auto* pairs = new wxXmlNode(wxXML_ELEMENT_NODE, "KeyValueList");
    const int32_t count = list == nullptr || list->pKeyValues == nullptr ? 0 : list->nCount;
    wxXmlNode* last = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        auto* pair = new wxXmlNode(wxXML_ELEMENT_NODE, "KeyValue");
        pair->AddAttribute("key", TextOf(list->pKeyValues[i].szKey));
        pair->AddAttribute("value", TextOf(list->pKeyValues[i].szValue));
        if (last == nullptr)
            pairs->AddChild(pair);
        else
            pairs->InsertChildAfter(pair, last);
        last = pair;
    }
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "SDMKeyValueListData");
    root->AddChild(pairs);
    wxXmlDocument document;
    document.SetRoot(root);

    wxString saved;
    wxStringOutputStream stream(&saved, wxConvUTF8);
    if (!document.Save(stream))
        return;
    text = CStdStr<wchar_t>(saved.wc_str());
}
