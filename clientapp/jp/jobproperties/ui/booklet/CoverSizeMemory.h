#pragma once

#include "CStdString.h"

#include <cstddef>
#include <vector>

// The cover sizes a user chose before, most recent first, as the UI state keeps them
// ("BookletCustomCoverSize" entries of uiconfig.xml). Plain functions over the list, so that the
// rules hold without a window.
class CoverSizeMemory
{
public:
    // At most this many sizes are shown and kept.
    static constexpr std::size_t MaxSizes = 5;

    // The size moves (or goes) to the front; no other copy of it stays.
    static void Remember(std::vector<CStdStr<wchar_t>>& sizes, const CStdStr<wchar_t>& size);
    // Cuts the list to MaxSizes; whether it was longer.
    static bool Trim(std::vector<CStdStr<wchar_t>>& sizes);
};
