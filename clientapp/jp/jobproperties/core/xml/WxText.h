#pragma once

#include "CStdString.h"

#include <wx/string.h>

#include <string_view>

// Text between the module's wide strings and the toolkit's strings: both hold UTF-32 code
// points, so nothing is converted.
inline wxString ToWxString(std::wstring_view text)
{
    return wxString(text.data(), text.size());
}

inline CStdStr<wchar_t> FromWxString(const wxString& text)
{
    return CStdStr<wchar_t>(text.ToStdWstring());
}
