/*
 * Keeps a most-recent-first list free of duplicates; inserting never shortens it, so the length
 * limit holds only once Trim has run.
 */
#include "CoverSizeMemory.h"

#include <algorithm>

void CoverSizeMemory::Remember(std::vector<CStdStr<wchar_t>>& sizes, const CStdStr<wchar_t>& size)
{
    sizes.erase(std::remove(sizes.begin(), sizes.end(), size), sizes.end());
    sizes.insert(sizes.begin(), size);
}

bool CoverSizeMemory::Trim(std::vector<CStdStr<wchar_t>>& sizes)
{
    if (sizes.size() <= MaxSizes)
        return false;
    sizes.resize(MaxSizes);
    return true;
}
