/*
 * Looks a keyword up by a case-sensitive scan of gKeywordMap, whose order therefore fixes the
 * indices named in SpecialJobNotes.
 */
#include "jobnotes/JobNoteTable.h"

#include <cstring>
#include <iterator>

int16_t SpecialJobNoteIndex(const char* keyword)
{
    if (keyword == nullptr)
        return -1;
    for (int16_t index = 0; index < static_cast<int16_t>(std::size(gKeywordMap)); ++index)
        if (std::strcmp(gKeywordMap[index].keyword, keyword) == 0)
            return index;
    return -1;
}
