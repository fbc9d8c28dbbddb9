#pragma once

// What the flat functions share: the exception shell of an exported function (ExportGuard.h)
// and the exact flag.
#include "ExportGuard.h"

// An exact flag passed by address: null counts as true.
inline bool IsExact(const bool* exact)
{
    return exact == nullptr || *exact;
}
