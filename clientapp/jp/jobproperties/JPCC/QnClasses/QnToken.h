#pragma once

#include "QnDelimiters.h"

#include <cstddef>
#include <cstdint>

// The description-file reader's tokenizer. Works in place on a NUL-terminated wide text that the
// caller owns: it ends each token by overwriting the delimiter after it with a NUL and puts that
// character back on the next call, so a token stays terminated only until then. Allocates
// nothing. One parse, one thread.
class QnToken
{
public:
    QnToken(wchar_t* start, wchar_t* end);
    virtual ~QnToken() = default;
    QnToken(const QnToken&) = delete;
    QnToken& operator=(const QnToken&) = delete;

    // The next token, delimited by any character of `delimiters`; null at the end of the text.
    // Blanks and tabs before a token are always skipped. A quotation mark reached while skipping
    // delimiters begins the token, so with the quote delimiter a quoted text yields what stands
    // between its quotation marks (possibly nothing).
    wchar_t* GetNextToken(const QnDelimiters& delimiters);
    wchar_t* GetNextToken(const wchar_t* delimiters)
    {
        return GetNextToken(QnDelimiters(delimiters));
    }
    // The next token that begins with `first`, as GetNextToken would give it after passing over
    // the tokens before it, whose text it only scans. `delimiters` holds blank and tab and not
    // `first`.
    wchar_t* GetNextTokenStartingWith(wchar_t first, const QnDelimiters& delimiters);
    wchar_t* GetNextTokenStartingWith(wchar_t first, const wchar_t* delimiters)
    {
        return GetNextTokenStartingWith(first, QnDelimiters(delimiters));
    }

    // The character that ended the last token; after a run of blanks and tabs, the character
    // that follows the run. A run and the delimiter that follows it are one separator: the next
    // call begins after both.
    wchar_t GetReplacedDelimiter() const { return m_replacedChar; }
    // The length of the token the last GetNextToken call returned.
    std::size_t GetTokenLength() const { return m_tokenLength; }
    // Whether the last token began a line (the first token of the text does).
    bool TokenStartsLine() const { return m_startsLine; }
    // Whether only blanks and tabs stand before the last token on its line.
    bool TokenFirstOnLine() const;
    // Whether nothing but blanks and tabs follows the last token on its line.
    bool TokenEndsLine() const { return m_endsLine; }
    // Whether a quotation mark comes before the next line break, from the current position.
    bool QuoteBeforeNewline() const;
    wchar_t* GetCurrentPtr() const { return m_current; }
    // Steps back so that the next call returns the last token again; returns 0.
    int32_t RestoreToken(wchar_t* token);
    // Steps back so that the next call begins at `token`, a token this tokenizer returned.
    void RewindTo(wchar_t* token);
    // Steps over blanks, tabs and one `delimiter` when they come next; whether it did. The
    // delimiter then counts as the one that ended the last token.
    bool SkipDelimiter(wchar_t delimiter);

    // Position of the character in the NUL-terminated set; null for NUL or a character not in it.
    static const wchar_t* FindCharInCString(wchar_t c, const wchar_t* set);
    static bool IsNewLineChar(wchar_t c) { return c == L'\n' || c == L'\r'; }

private:
    void PutBackCutCharacter();

    wchar_t* m_start;
    wchar_t* m_current;
    wchar_t* m_lastToken;
    wchar_t* m_cutAt = nullptr; // the delimiter now overwritten with NUL, if any
    wchar_t m_cutChar = L'\0';  // its character
    wchar_t m_replacedChar = L'\0';
    std::size_t m_tokenLength = 0;
    bool m_startsLine = true;
    bool m_endsLine = false;
};
