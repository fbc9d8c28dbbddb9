#include "QnToken.h"

#include <cstdint>
#include <cwchar>

namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// Whether only blanks and tabs stand between `at` and the end of its line (or of the text).
bool RestOfLineIsBlank(const wchar_t* at)
{
    while (IsBlank(*at))
        ++at;
    return *at == L'\0' || QnToken::IsNewLineChar(*at);
}

// Where the token read from `at` begins: after blanks and tabs and then delimiters, or at a
// quotation mark reached among the delimiters.
wchar_t* SkipSeparator(wchar_t* at, const QnDelimiters& delimiterSet)
{
    while (IsBlank(*at))
        ++at;
    while (delimiterSet.Contains(*at)) {
        ++at;
        if (*at == L'"')
            break;
    }
    return at;
}

} // namespace

QnToken::QnToken(wchar_t* start, wchar_t* /*end*/)
    : m_start(start), m_current(start), m_lastToken(start)
{}

wchar_t* QnToken::GetNextToken(const QnDelimiters& delimiterSet)
{
    PutBackCutCharacter();
    wchar_t* at = SkipSeparator(m_current, delimiterSet);
    if (*at == L'\0') {
        m_current = at;
        m_lastToken = nullptr;
        return nullptr;
    }

    wchar_t* const token = at;
    if (token > m_start)
        m_startsLine = IsNewLineChar(token[-1]);
    while (!delimiterSet.EndsToken(*at))
        ++at;
    m_lastToken = token;
    m_tokenLength = static_cast<std::size_t>(at - token);
    if (*at == L'\0') {
        m_current = at;
        m_endsLine = true;
        return token;
    }

    // The separator: the delimiter, or a run of blanks and tabs together with the delimiter of
    // the set that may follow it. After a run, the character that follows it is the one
    // reported.
    wchar_t* next = at + 1;
    wchar_t ended = *at;
    if (IsBlank(*at)) {
        for (next = at; IsBlank(*next);)
            ++next;
        ended = *next;
        if (ended != L'\0' && delimiterSet.Contains(ended))
            ++next;
    }
    m_replacedChar = ended;
    m_endsLine = IsNewLineChar(ended) || RestOfLineIsBlank(next);
    m_cutAt = at;
    m_cutChar = *at;
    *at = L'\0';
    m_current = next;
    return token;
}

wchar_t* QnToken::GetNextTokenStartingWith(wchar_t first, const QnDelimiters& delimiterSet)
{
    PutBackCutCharacter();
    wchar_t* at = SkipSeparator(m_current, delimiterSet);
    if (*at != L'\0' && *at != first) {
        // Every later token begins after a delimiter, the set holding blank and tab.
        do
            at = std::wcschr(at + 1, first);
        while (at != nullptr && !delimiterSet.Contains(at[-1]));
        if (at == nullptr)
            at = m_current + std::wcslen(m_current);
    }
    m_current = at;
    return GetNextToken(delimiterSet);
}

bool QnToken::TokenFirstOnLine() const
{
    if (m_lastToken == nullptr)
        return false;
    const wchar_t* at = m_lastToken;
    while (at > m_start && IsBlank(at[-1]))
        --at;
    return at == m_start || IsNewLineChar(at[-1]);
}

bool QnToken::QuoteBeforeNewline() const
{
    for (const wchar_t* at = m_current; *at != L'\0'; ++at) {
        if (*at == L'"')
            return true;
        if (IsNewLineChar(*at))
            return false;
    }
    return false;
}

int32_t QnToken::RestoreToken(wchar_t* token)
{
    PutBackCutCharacter();
    if (m_lastToken != nullptr) // after the end of the text there is nothing to step back to
        m_current = m_lastToken;
    m_lastToken = token;
    return 0;
}

void QnToken::RewindTo(wchar_t* token)
{
    PutBackCutCharacter();
    m_current = token;
    m_lastToken = token;
}

bool QnToken::SkipDelimiter(wchar_t delimiter)
{
    PutBackCutCharacter();
    wchar_t* at = m_current;
    while (IsBlank(*at))
        ++at;
    if (delimiter == L'\0' || *at != delimiter)
        return false;
    m_current = at + 1;
    m_replacedChar = delimiter;
    m_endsLine = RestOfLineIsBlank(m_current);
    return true;
}

const wchar_t* QnToken::FindCharInCString(wchar_t c, const wchar_t* set)
{
    if (c == L'\0')
        return nullptr;
    for (; *set != L'\0'; ++set) {
        if (*set == c)
            return set;
    }
    return nullptr;
}

void QnToken::PutBackCutCharacter()
{
    if (m_cutAt == nullptr)
        return;
    *m_cutAt = m_cutChar;
    m_cutAt = nullptr;
}
