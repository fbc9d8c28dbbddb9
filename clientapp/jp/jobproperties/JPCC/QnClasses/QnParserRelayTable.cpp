// The relay table of a description file: on which printers of a Relay group each option is
// available. Written as comment lines, each a leading word and a text:
//
//   *%RelayTable: any text
//   *% # Keyword Index
//   *% #*Keyword                  sets the current keyword
//   *% optionKey/translation      one key per line: key k is bit k mod 32 of number k / 32
//   *% # Table Data
//   *% 3/1                        one row per printer: row r is printer r + 1 (QnRelayTable)
//   *% # End                      a text beginning with "#" ends the table

#include "QnParser.h"

#include "QnControlInfo.h"
#include "QnParserTokens.h"
#include "QnRelayTable.h"
#include "QnToken.h"

#include <memory>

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

// Key k is available on the printers of the rows whose number k / 32 has bit k mod 32 set. Keys
// that name no option are skipped by the model.
void QnParser::SetRelayData(const std::vector<KeyValue>& keys,
                            const std::vector<CStdStr<wchar_t>>& rows)
{
    const std::size_t columns = (keys.size() + BitsPerNumber - 1) / BitsPerNumber;
    const auto table = std::make_shared<const QnRelayTable>(rows, columns);
    for (std::size_t k = 0; k < keys.size(); ++k)
        (void)m_model->SetControlOptionRelayAvailability(keys[k], table, k);
}
