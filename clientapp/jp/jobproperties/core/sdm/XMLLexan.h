#pragma once

#include "XMLInputStream.h"
#include "XMLToken.h"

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

private:
    void GetName(XMLToken& token, int first);
    void GetQuotedString(XMLToken& token, int quote);
    void GetMarkup(XMLToken& token);
    void GetDeclaration(XMLToken& token);
    void GetDeclarationKeyword(XMLToken& token);
    void GetComment(XMLToken& token);
    void GetInstruction(XMLToken& token);

    XMLInputStream m_input;
};
