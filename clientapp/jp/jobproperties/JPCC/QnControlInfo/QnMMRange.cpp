/*
 * Turns range strings such as "1-5,7" into page records and tells whether they are well formed and
 * free of overlaps. The parser walks the text with one index, using NextSep to find where each
 * number stops, and is lenient about separators; the separate character check is stricter.
 * Insert-page texts must pass both, while range lists go through the parser alone and then have
 * their records compared pair by pair.
 */
#include "QnMMRange.h"

#include <limits>

namespace {

// Plain '0' to '9' only, because ReadPageNumber turns a digit into its value by subtracting L'0'.
bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsListSeparator(wchar_t c)
{
    return c == L',' || c == L';';
}

// Reads the digits from `begin` to `end` into `number`; a run too large for 32 bits leaves
// `number` as it was.
void ReadPageNumber(const CStdStr<wchar_t>& text, size_t begin, size_t end, uint32_t& number)
{
    uint64_t value = 0;
    for (size_t i = begin; i < end; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - L'0');
        // Tested after each digit: the value fits 32 bits before the next step, so value * 10 + 9
        // cannot wrap the 64-bit accumulator, however long the run is.
        if (value > std::numeric_limits<uint32_t>::max())
            return;
    }
    number = static_cast<uint32_t>(value);
}

bool Overlap(const QUARNRANGE& first, const QUARNRANGE& second)
{
    // Both ends belong to the range, so 1-5 and 5-9 overlap while 1-4 and 5-9 do not.
    return second.lower <= first.upper && first.lower <= second.upper;
}

} // namespace

size_t QnMMRange::NextSep(const CStdStr<wchar_t>& text, size_t start)
{
    size_t i = start;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i < text.size() ? i : text.size();
}

ERR_RANGECODE QnMMRange::CheckRange(const CStdStr<wchar_t>& text, bool singlePagesOnly)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (IsDigit(c) || c == L',')
            continue;
        if (singlePagesOnly || c != L'-')
            return RangeBadCharacter;
        // A dash may open the text or follow a digit or a comma, so "3--5" fails at its second
        // dash.
        if (i > 0 && text[i - 1] != L',' && !IsDigit(text[i - 1]))
            return RangeBadCharacter;
    }
    if (text.empty())
        return RangeValid;
    if (text.front() == L',' || text.back() == L',' || text.find(L",,") != CStdStr<wchar_t>::npos)
        return RangeBadSeparator;
    return RangeValid;
}

// The first page of an item without a number of its own carries over from the item before; an
// end number is followed by one character that is skipped whatever it is ("3-5-7" reads as 3-5
// and 7).
ERR_RANGECODE QnMMRange::RangeStringToRangeValue(const CStdStr<wchar_t>& text,
                                                 std::vector<QUARNRANGE>& ranges)
{
    if (text.empty())
        return RangeEmpty;

    uint32_t start = 0;
    uint32_t end = 0;
    size_t pos = 0;
    for (;;) {
        const wchar_t first = text[pos];
        if (!IsDigit(first) && first != L'-' && !IsListSeparator(first))
            return RangeBadCharacter;

        const bool beginsWithDash = first == L'-';
        if (IsDigit(first))
            ReadPageNumber(text, pos, NextSep(text, pos), start);
        end = start;
        pos = NextSep(text, pos);

        if (pos < text.size() && text[pos] == L'-') {
            const size_t numberBegin = pos + 1;
            const size_t numberEnd = NextSep(text, numberBegin);
            if (numberBegin < text.size() && IsDigit(text[numberBegin]))
                ReadPageNumber(text, numberBegin, numberEnd, end);
            else
                end = 0;
            // A leading dash must not borrow the carried-over first page: "-5" becomes 0 to 5 and
            // ends in RangeBadSeparator below.
            if (beginsWithDash)
                start = 0;
            pos = numberEnd + 1;
        } else if (pos < text.size() && IsListSeparator(text[pos])) {
            ++pos;
        }

        // Tested before the zero check, so "5-" (5 to 0) reports RangeReversed rather than
        // RangeBadSeparator.
        if (start > end)
            return RangeReversed;
        if (start == 0 || end == 0)
            return RangeBadSeparator;
        ranges.push_back(QUARNRANGE{start, end});
        // Each pass moves `pos` on by at least one character, so the loop ends, and this test
        // keeps text[pos] within the text on the next pass.
        if (pos >= text.size())
            return RangeValid;
    }
}

bool QnMMRange::IsValidInsertPage(const CStdStr<wchar_t>& text, ERR_RANGECODE& code)
{
    // Must come before the parser, which refuses a leading dash.
    if (text == L"-1")
        return true;
    std::vector<QUARNRANGE> ranges;
    code = RangeStringToRangeValue(text, ranges);
    // The parser alone accepts "3-5", "3;5" and "3,"; this second check refuses all three.
    if (code == RangeValid)
        code = CheckRange(text, /*singlePagesOnly=*/true);
    return code == RangeValid;
}

ERR_RANGECODE QnMMRange::CheckRangeList(const CStdStr<wchar_t>& text,
                                        const std::vector<CStdStr<wchar_t>>& others,
                                        const CStdStr<wchar_t>& excluded)
{
    std::vector<QUARNRANGE> ranges;
    const ERR_RANGECODE code = RangeStringToRangeValue(text, ranges);
    if (code != RangeValid)
        return code;
    for (const CStdStr<wchar_t>& other : others) {
        if (other != excluded)
            (void)RangeStringToRangeValue(other, ranges);
    }
    // Pairs among the other settings are compared too, so a clash that does not involve `text` is
    // also reported.
    for (size_t i = 0; i < ranges.size(); ++i) {
        for (size_t j = i + 1; j < ranges.size(); ++j) {
            if (Overlap(ranges[i], ranges[j]))
                return RangeOverlap;
        }
    }
    return RangeValid;
}
