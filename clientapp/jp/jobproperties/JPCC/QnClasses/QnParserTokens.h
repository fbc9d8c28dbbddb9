#pragma once

// Delimiter sets, token and text helpers of the description-file reader, shared by its source
// files.

#include "CStdString.h"
#include "QnDelimiters.h"
#include "QnToken.h"

#include <algorithm>
#include <string_view>

namespace QnParserTokens {

// The sets a statement's tokens are read with, made at compile time.
inline constexpr QnDelimiters Word{L" \t:\r\n"};
inline constexpr QnDelimiters Name{L" \t:\r\n/"};
inline constexpr QnDelimiters Text{L":\r\n"};
inline constexpr QnDelimiters Line{L"\n\r"};
inline constexpr QnDelimiters Attribute{L" [:]\r\n"};
inline constexpr QnDelimiters Number{L";()\r\n"};
inline constexpr QnDelimiters Quote{L"\""};

// Copies the next token into `token`; false at the end of the text, where a statement is cut off.
inline bool Read(QnToken& tokens, const QnDelimiters& delimiters, CStdStr<wchar_t>& token)
{
    const wchar_t* next = tokens.GetNextToken(delimiters);
    if (next == nullptr)
        return false;
    token.assign(next);
    return true;
}

// The next token as a view into the text, valid until the next token is read; false at the end of
// the text. For tokens that are only compared.
inline bool Read(QnToken& tokens, const QnDelimiters& delimiters, std::wstring_view& token)
{
    const wchar_t* next = tokens.GetNextToken(delimiters);
    if (next == nullptr)
        return false;
    token = next;
    return true;
}

// Reads and drops tokens; false when the text ends first.
inline bool Skip(QnToken& tokens, const QnDelimiters& delimiters, int count = 1)
{
    for (int i = 0; i < count; ++i) {
        if (tokens.GetNextToken(delimiters) == nullptr)
            return false;
    }
    return true;
}

// Reads the translation after a keyword read with the name delimiters: the text up to the colon
// when a slash ended the keyword; without one, or when only blanks stand between the slash and
// the colon, the keyword without its '*'. False when the text ends first.
inline bool ReadTranslation(QnToken& tokens, std::wstring_view keyword,
                            CStdStr<wchar_t>& translation)
{
    if (tokens.GetReplacedDelimiter() == L'/' && !tokens.SkipDelimiter(L':'))
        return Read(tokens, Text, translation);
    translation.assign(keyword.substr(!keyword.empty() && keyword[0] == L'*' ? 1 : 0));
    return true;
}

// Drops what follows the last token on its line, never the next line.
inline void SkipRestOfLine(QnToken& tokens)
{
    if (!tokens.TokenEndsLine())
        tokens.GetNextToken(Line);
}

inline bool Contains(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

inline void RemoveQuotationMarks(CStdStr<wchar_t>& text)
{
    text.erase(std::remove(text.begin(), text.end(), L'"'), text.end());
}

} // namespace QnParserTokens
