#include "MailboxNumbers.h"

#include "QnUnknownSetting.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <string>

namespace MailboxNumbers {

namespace {

// The text as a whole base-10 number (leading blanks allowed), or false.
bool ReadWholeNumber(const std::wstring& text, long& number)
{
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    number = std::wcstol(text.c_str(), &end, 10);
    return end != text.c_str() && *end == L'\0' && errno == 0;
}

bool IsListNumber(long number)
{
    return number >= 0 && number < NumberCount;
}

// The position of the entry written exactly as the text; -1 when none.
long LookUp(const std::wstring& text)
{
    long number = 0;
    if (!ReadWholeNumber(text, number) || !IsListNumber(number))
        return -1;
    return std::to_wstring(number) == text ? number : -1;
}

// A part "a-b": selects a to b (those within the list) and answers b's position; -1 for a part
// that is no such range. Numbers beyond the list are never walked, so a huge b costs nothing.
long SelectRange(const std::wstring& part, std::vector<long>& positions)
{
    const std::size_t hyphen = part.find(L'-');
    long first = 0;
    long last = 0;
    if (hyphen == std::wstring::npos || !ReadWholeNumber(part.substr(0, hyphen), first) ||
        !ReadWholeNumber(part.substr(hyphen + 1), last) || first > last)
        return -1;
    for (long number = std::max(first, 0L); number <= std::min(last, NumberCount - 1); ++number)
        positions.push_back(number);
    return IsListNumber(last) ? last : -1;
}

} // namespace

CStdStr<wchar_t> ToText(const std::vector<long>& positions)
{
    CStdStr<wchar_t> text;
    if (positions.empty())
        return text;
    if (positions.front() == UnknownPosition)
        return GetUnknownSetting();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i] == UnknownPosition)
            return GetUnknownSetting();
        if (!text.empty())
            text += L",";
        const long end = positions.size() == 1 ? -1 : RunEnd(positions, i);
        text += std::to_wstring(positions[i]);
        if (end != -1) {
            text += L"-" + std::to_wstring(positions[static_cast<std::size_t>(end)]);
            i = static_cast<std::size_t>(end);
        }
    }
    return text;
}

long RunEnd(const std::vector<long>& positions, std::size_t start)
{
    std::size_t end = start;
    while (end + 1 < positions.size() && positions[end + 1] == positions[end] + 1)
        ++end;
    return end > start ? static_cast<long>(end) : -1;
}

Selection FromText(const CStdStr<wchar_t>& text)
{
    Selection selection;
    selection.shown = -1;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(L',', start);
        const std::wstring part =
            text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        long position = SelectRange(part, selection.positions);
        if (position == -1) {
            position = LookUp(part);
            if (position != -1)
                selection.positions.push_back(position);
        }
        if (selection.shown == -1)
            selection.shown = position;
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    if (selection.shown == -1) {
        selection.positions.push_back(0);
        selection.shown = 0;
    }
    return selection;
}

} // namespace MailboxNumbers
