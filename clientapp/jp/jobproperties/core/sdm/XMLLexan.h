#pragma once

#include "XMLInputStream.h"
#include "XMLToken.h"

#include <cstddef>

// The lexer of the module's XML parser: reads tokens from a wide text. It decides nothing about
// structure; the parser asks for the next token or for the character data that follows one.
class XMLLexan
{
public:
    explicit XMLLexan(const wchar_t* text) : m_input(text) {}

    // Reads the next token into `token`, skipping white space before it, and returns it.
    XMLToken& NextToken(XMLToken& token);

    // Extends `token` into character data: its text followed by every character up to the next
    // '<', which stays unread. When the text ends first, the token becomes EndOfInput and keeps
    // the text it had.
    void GetCharData(XMLToken& token);

    // Consumes one character without forming a token (for characters that start none).
    void SkipChar() { m_input.get(); }

    static bool IsNameChar(int c);

    // Where the next unread character stands, both counted from 1: the line grows at each line
    // break (a line feed, a carriage return, or the two together as one break) and the column
    // with each character since the last break; at the end of the text they stay at its end.
    // Counted when asked, from the text read so far, so that reading pays nothing for them.
    int LineNumber() const { return Position().line; }
    int ColNumber() const { return Position().column; }

private:
    struct TextPosition
    {
        std::size_t offset = 0; // characters of the text counted so far
        int line = 1;
        int column = 1;
    };

    const TextPosition& Position() const;
    void GetName(XMLToken& token, int first);
    void GetQuotedString(XMLToken& token, int quote);
    void GetMarkup(XMLToken& token);
    void GetDeclaration(XMLToken& token);
    void GetDeclarationKeyword(XMLToken& token);
    void GetComment(XMLToken& token);
    void GetInstruction(XMLToken& token);

    XMLInputStream m_input;
    mutable TextPosition m_position; // asking again counts only what was read since
};
