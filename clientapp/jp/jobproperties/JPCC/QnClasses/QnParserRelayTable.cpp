// The relay table of a description file: on which printers of a Relay group each option is
// available. Written as comment lines, each a leading word and a text:
//
//   *%RelayTable: any text
//   *% # Keyword Index
//   *% #*Keyword                  sets the current keyword
//   *% optionKey/translation      one key per line: key k is bit k mod 32 of number k / 32
//   *% # Table Data
//   *% 3/1                        one row per printer: row r sets bit r mod 32 of its keys
//   *% # End                      a text beginning with "#" ends the table

#include "QnParser.h"

#include "QnControlInfo.h"
#include "QnParserTokens.h"
#include "QnToken.h"

#include <array>
#include <cstdint>
#include <cwchar>
#include <cwctype>

using namespace QnParserTokens;

namespace {

constexpr std::size_t BitsPerNumber = 32;

// Reads the next line of the table: its leading word and then its text. False at the end.
bool ReadTableLine(QnToken& tokens, CStdStr<wchar_t>& text)
{
    return Skip(tokens, Word) && Read(tokens, Line, text);
}

// The option key of an index line: up to its first "/", else its first blank, else all of it.
CStdStr<wchar_t> IndexLineKey(const CStdStr<wchar_t>& text)
{
    std::size_t end = text.find(L'/');
    if (end == std::wstring::npos)
        end = text.find(L' ');
    return text.substr(0, end);
}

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

// The numbers of the data rows, one column at a time in column order. Number c of a row is what
// is left of its text after cutting c times through its first "/" (or, once there is none, its
// first blank); a row that cannot be cut again keeps its last number. Each row remembers where its
// last cut ended, so reading every column costs one pass over the text, and rows that cannot be
// cut any more are folded into one constant per bit, so a column costs no more than the rows it
// still cuts.
class RelayColumns
{
public:
    // For each row bit b (rows r with r mod 32 = b), the OR of the column's numbers of those rows.
    using RowBitNumbers = std::array<uint32_t, BitsPerNumber>;

    explicit RelayColumns(const std::vector<CStdStr<wchar_t>>& rows)
    {
        m_rows.reserve(rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            m_rows.push_back(Row{rows[r].c_str(), r % BitsPerNumber, true});
    }

    // The next column (the first call gives column 0).
    RowBitNumbers Next()
    {
        RowBitNumbers numbers = m_settled;
        const bool cut = m_started;
        m_started = true;
        for (std::size_t i = 0; i < m_rows.size();) {
            Row& row = m_rows[i];
            if (cut && !Cut(row)) {
                m_settled[row.bit] |= ReadUnsigned(row.rest);
                numbers[row.bit] |= ReadUnsigned(row.rest);
                row = m_rows.back(); // order does not matter: each row keeps its bit
                m_rows.pop_back();
                continue;
            }
            numbers[row.bit] |= ReadUnsigned(row.rest);
            ++i;
        }
        return numbers;
    }

private:
    struct Row
    {
        const wchar_t* rest; // into the caller's row text
        std::size_t bit;
        bool mayHaveSlash;
    };

    static bool Cut(Row& row)
    {
        if (row.mayHaveSlash) {
            if (const wchar_t* slash = std::wcschr(row.rest, L'/')) {
                row.rest = slash + 1;
                return true;
            }
            row.mayHaveSlash = false; // cutting only shortens the text
        }
        const wchar_t* blank = std::wcschr(row.rest, L' ');
        if (blank == nullptr)
            return false;
        row.rest = blank + 1;
        return true;
    }

    std::vector<Row> m_rows;   // rows that can still be cut
    RowBitNumbers m_settled{}; // the rows that cannot, by row bit
    bool m_started = false;
};

// The row bits of the rows whose number has the key's bit set.
uint32_t AvailableBits(const RelayColumns::RowBitNumbers& numbers, std::size_t keyBit)
{
    uint32_t bits = 0;
    for (std::size_t rowBit = 0; rowBit < BitsPerNumber; ++rowBit) {
        if ((numbers[rowBit] >> keyBit) & 1u)
            bits |= 1u << rowBit;
    }
    return bits;
}

} // namespace

// A table without its "# Keyword Index" line takes the rest of the file looking for it.
void QnParser::ParseRelayTable(QnToken& tokens)
{
    m_relayTableSeen = true;
    CStdStr<wchar_t> text;
    if (!Read(tokens, Line, text))
        return;
    while (text != L"# Keyword Index") {
        if (!ReadTableLine(tokens, text))
            return;
    }
    std::vector<KeyValue> keys;
    std::vector<CStdStr<wchar_t>> rows;
    ParseRelayKeys(tokens, keys);
    ParseRelayData(tokens, rows);
    SetRelayData(keys, rows);
}

void QnParser::ParseRelayKeys(QnToken& tokens, std::vector<KeyValue>& keys)
{
    CStdStr<wchar_t> keyword;
    CStdStr<wchar_t> text;
    while (ReadTableLine(tokens, text)) {
        if (!text.empty() && text[0] == L'#' && (text.size() < 2 || text[1] != L' '))
            keyword = text.substr(1);
        else if (text == L"# Table Data")
            return;
        else
            keys.emplace_back(keyword, IndexLineKey(text));
    }
}

// A data section that no "#" text ends takes every following line of the file as a row.
void QnParser::ParseRelayData(QnToken& tokens, std::vector<CStdStr<wchar_t>>& rows)
{
    CStdStr<wchar_t> text;
    while (ReadTableLine(tokens, text) && (text.empty() || text[0] != L'#'))
        rows.push_back(text);
}

// Key k is available on the printers of the rows whose number k / 32 has bit k mod 32 set. Row r
// gives bit r mod 32, so the 33rd printer shares the first one's bit. Keys that name no option are
// skipped by the model.
void QnParser::SetRelayData(const std::vector<KeyValue>& keys,
                            const std::vector<CStdStr<wchar_t>>& rows)
{
    RelayColumns columns(rows);
    RelayColumns::RowBitNumbers numbers{};
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k % BitsPerNumber == 0)
            numbers = columns.Next();
        const uint32_t bits = AvailableBits(numbers, k % BitsPerNumber);
        m_model->SetControlOptionAvailableBits(keys[k], static_cast<int32_t>(bits));
    }
}
