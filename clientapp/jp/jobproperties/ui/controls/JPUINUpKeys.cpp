// JPUINUp: the n-up option's keys, read and made without a display.
#include "JPUINUp.h"

#include <cwctype>
#include <string>

namespace {

constexpr int PageCounts[JPUINUp::PageCountCount] = {1, 2, 4, 6, 9, 12, 16};
const wchar_t* const OrderTokens[JPUINUp::PageOrderCount] = {L"LH", L"LV", L"RH", L"RV"};
const wchar_t* const OnePageKey = L"1UP";

} // namespace

int JPUINUp::GetNUpFromIndex(int index)
{
    return index >= 0 && index < PageCountCount ? PageCounts[index] : 0;
}

int JPUINUp::GetIndexFromNUp(int pages)
{
    for (int index = 0; index < PageCountCount; ++index) {
        if (PageCounts[index] == pages)
            return index;
    }
    return -1;
}

// "16URV" reads 1, then 16, stops at the U and gives index 6. Without a digit the number stays 0,
// which is not in the table, so the result is -1.
int JPUINUp::GetPagesIndexFromOptionKey(const CStdStr<wchar_t>& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    int pages = 0;
    // Counts past the table's largest are no counts: stop before the number could overflow.
    for (; at < text.size() && std::iswdigit(text[at]) && pages <= 1000; ++at)
        pages = pages * 10 + (text[at] - L'0');
    return GetIndexFromNUp(pages);
}

CStdStr<wchar_t> JPUINUp::GetOptionKeyFromPageOrderIndex(int index)
{
    return index >= 0 && index < PageOrderCount ? OrderTokens[index] : L"";
}

int JPUINUp::GetPageOrderIndexFromOptionKey(const CStdStr<wchar_t>& key)
{
    // A token counts wherever it stands in the key, so "4ULV" gives 1. "1UP" contains none of the
    // four and is compared as a whole afterwards.
    for (int index = 0; index < PageOrderCount; ++index) {
        if (key.find(OrderTokens[index]) != CStdStr<wchar_t>::npos)
            return index;
    }
    return key == OnePageKey ? 0 : -1;
}

std::vector<bool> JPUINUp::GetAvailability(const std::vector<CStdStr<wchar_t>>& keys)
{
    // "4ULV" has count index 2 and order 1 and sets flag 2 x 4 + 1 = 9. Repeated keys set the same
    // flag again.
    std::vector<bool> flags(PageCountCount * PageOrderCount, false);
    for (const CStdStr<wchar_t>& key : keys) {
        const int pages = GetPagesIndexFromOptionKey(key);
        const int order = GetPageOrderIndexFromOptionKey(key);
        // One page per sheet needs no order, so its flag is set without looking at the order
        // found.
        if (pages == 0)
            flags[0] = true;
        else if (pages > 0 && order >= 0)
            flags[static_cast<std::size_t>(pages * PageOrderCount + order)] = true;
    }
    return flags;
}
