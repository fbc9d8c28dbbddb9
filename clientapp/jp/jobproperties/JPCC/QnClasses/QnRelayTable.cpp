#include "QnRelayTable.h"

#include <cwchar>
#include <cwctype>

namespace {

constexpr std::size_t KeysPerNumber = 32;

// An unsigned 32-bit decimal number at the start of the text, as a 32-bit strtoul reads it: white
// space skipped, a sign allowed ('-' negates modulo 2^32), the largest number on overflow, 0
// without digits.
uint32_t ReadUnsigned(const wchar_t* text)
{
    while (std::iswspace(static_cast<wint_t>(*text)))
        ++text;
    const bool negative = *text == L'-';
    if (*text == L'+' || *text == L'-')
        ++text;
    uint64_t value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        value = value * 10 + static_cast<uint64_t>(*text - L'0');
        if (value > UINT32_MAX)
            return UINT32_MAX; // the remaining digits change nothing
    }
    const uint32_t number = static_cast<uint32_t>(value);
    return negative ? 0u - number : number;
}

// Moves past the first "/" of the rest of a row, or, once the row has none, past its first blank;
// false when there is neither. Cutting only shortens the text, so a row without "/" is searched
// for one once.
bool Cut(const wchar_t*& rest, bool& mayHaveSlash)
{
    if (mayHaveSlash) {
        if (const wchar_t* slash = std::wcschr(rest, L'/')) {
            rest = slash + 1;
            return true;
        }
        mayHaveSlash = false;
    }
    const wchar_t* blank = std::wcschr(rest, L' ');
    if (blank == nullptr)
        return false;
    rest = blank + 1;
    return true;
}

std::vector<uint32_t> ReadRow(const CStdStr<wchar_t>& text, std::size_t columns)
{
    std::vector<uint32_t> numbers;
    const wchar_t* rest = text.c_str();
    bool mayHaveSlash = true;
    for (std::size_t column = 0; column < columns; ++column) {
        if (column > 0 && !Cut(rest, mayHaveSlash))
            break;
        numbers.push_back(ReadUnsigned(rest));
    }
    return numbers;
}

} // namespace

QnRelayTable::QnRelayTable(const std::vector<CStdStr<wchar_t>>& rows, std::size_t columns)
{
    m_rows.reserve(rows.size());
    for (const CStdStr<wchar_t>& row : rows)
        m_rows.push_back(ReadRow(row, columns));
}

bool QnRelayTable::IsAvailable(std::size_t key, int32_t printer) const
{
    if (printer < 1 || static_cast<std::size_t>(printer) > m_rows.size())
        return false;
    const std::vector<uint32_t>& numbers = m_rows[static_cast<std::size_t>(printer) - 1];
    if (numbers.empty())
        return false;
    const std::size_t column = key / KeysPerNumber;
    const uint32_t number = column < numbers.size() ? numbers[column] : numbers.back();
    return (number >> (key % KeysPerNumber)) & 1u;
}
