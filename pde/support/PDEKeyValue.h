#pragma once

#include <string>

// A key and a value the helper application returns (mixed media, paper catalog).
struct PDEKeyValue
{
    std::wstring szKey;
    std::wstring szValue;
};
