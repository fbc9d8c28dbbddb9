#pragma once

#include "CStdString.h"

#include <cstdint>

// One paper tray as the window shows it.
struct UITrayInfo
{
    CStdStr<wchar_t> strTrayName;
    CStdStr<wchar_t> strMediaName;
    int32_t nLevel = -1; // -1 when the host does not know it
    bool bBypass = false;
};
