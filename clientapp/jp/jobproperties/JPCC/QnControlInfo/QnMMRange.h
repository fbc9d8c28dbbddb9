#pragma once

#include "CStdString.h"

#include <cstdint>
#include <vector>

// Result of a mixed-media range check.
using ERR_RANGECODE = int32_t;

constexpr ERR_RANGECODE RangeValid = 0;
constexpr ERR_RANGECODE RangeEmpty = 1;
constexpr ERR_RANGECODE RangeBadCharacter = 2;
// A separator out of place, or page 0 (a missing number counts as 0).
constexpr ERR_RANGECODE RangeBadSeparator = 3;
constexpr ERR_RANGECODE RangeReversed = 4;
constexpr ERR_RANGECODE RangeOverlap = 5;

// One range of pages (or sheets), first and last page included.
struct QUARNRANGE
{
    uint32_t lower = 0;
    uint32_t upper = 0;
};

// Reads and checks mixed-media range strings. A range string lists pages N and ranges N-M
// separated by ',' or ';' ("1-5,7;9-12"); "1-999999" stands for every page. An insert-page
// string lists single pages separated by ',' only, or is "-1" for the end of the job.
//
// Holds no state: create one where it is needed. Every problem is a code, never an exception.
class QnMMRange
{
public:
    // Index of the first character at or after `start` that is not a decimal digit; the length
    // of the text when there is none.
    static size_t NextSep(const CStdStr<wchar_t>& text, size_t start);

    // Character check: RangeValid, RangeBadCharacter or RangeBadSeparator. With
    // `singlePagesOnly`, '-' is refused as well.
    static ERR_RANGECODE CheckRange(const CStdStr<wchar_t>& text, bool singlePagesOnly);

    // Parses a range string, appending one record per item. An item without a number of its own
    // repeats the previous item's first page. Records parsed before an error stay appended.
    static ERR_RANGECODE RangeStringToRangeValue(const CStdStr<wchar_t>& text,
                                                 std::vector<QUARNRANGE>& ranges);

    // Whether the text is a valid insert-page string; the reason through `code` (not written
    // for "-1").
    static bool IsValidInsertPage(const CStdStr<wchar_t>& text, ERR_RANGECODE& code);

    // Checks a page-range setting against the job's other page-range settings: the text must
    // parse, and no two ranges (its own included) may share a page. Other strings equal to
    // `excluded` (the edited setting's old value) are left out; their parse errors are ignored.
    static ERR_RANGECODE CheckRangeList(const CStdStr<wchar_t>& text,
                                        const std::vector<CStdStr<wchar_t>>& others,
                                        const CStdStr<wchar_t>& excluded);
};
