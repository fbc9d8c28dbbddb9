#pragma once

#include "CStdString.h"
#include "StrFmt.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// A fuzz input as the C text a host hands over: it ends at the first NUL and is read as UTF-8,
// or byte for byte as Latin-1 when it is not UTF-8.
inline CStdStr<wchar_t> WideText(const uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bytes = bytes.substr(0, bytes.find('\0'));
    CStdStr<wchar_t> text = StrFmt::string2String(bytes);
    if (text.empty())
        text.assign(bytes.begin(), bytes.end());
    return text;
}
