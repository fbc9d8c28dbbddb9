/*
 * Walks a linked chain of attributes from the given link to its end, so both functions take linear
 * time, own nothing and treat a null start as an empty chain.
 */
#include "CXmlPropertyHelper.h"

#include "WxText.h"

#include <wx/xml/xml.h>

int CXmlPropertyHelper::Count(wxXmlAttribute* first)
{
    int count = 0;
    for (wxXmlAttribute* property = first; property != nullptr; property = property->GetNext())
        ++count;
    return count;
}

wxXmlAttribute* CXmlPropertyHelper::Find(wxXmlAttribute* first, const CStdStr<wchar_t>& name)
{
    const wxString wanted = ToWxString(name);
    for (wxXmlAttribute* property = first; property != nullptr; property = property->GetNext()) {
        if (property->GetName() == wanted)
            return property;
    }
    return nullptr;
}
