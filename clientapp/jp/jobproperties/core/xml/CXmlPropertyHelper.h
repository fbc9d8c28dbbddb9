#pragma once

#include "CStdString.h"

class wxXmlAttribute;

// Counting and finding in a chain of toolkit XML properties (attributes).
class CXmlPropertyHelper
{
public:
    // The number of properties in the chain that starts at `first`, which must not be null.
    static int Count(wxXmlAttribute* first);
    // The first property of the chain called `name`; null when there is none or `first` is null.
    static wxXmlAttribute* Find(wxXmlAttribute* first, const CStdStr<wchar_t>& name);
};
