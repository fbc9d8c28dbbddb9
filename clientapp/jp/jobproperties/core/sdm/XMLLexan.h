#pragma once

#include "XMLInputStream.h"
#include "XMLToken.h"

#include <cstddef>
#include <string>
#include <string_view>

// The lexer of the module's XML parser: reads tokens from a wide text, or from a well-formed
// UTF-8 text (`Char` is char), whose tokens then carry UTF-8. It decides nothing about
// structure; the parser asks for the next token or for the character data that follows one.
template <typename Char> class BasicXMLLexan
{
public:
    using Token = BasicXMLToken<Char>;

    // With `mayHoldNul`, the lexer notes a NUL it goes over (MetNul); without, the text must
    // hold none.
    explicit BasicXMLLexan(std::basic_string_view<Char> text, bool mayHoldNul = false)
        : m_input(text, mayHoldNul)
    {}

    // Reads the next token into `token`, skipping white space before it, and returns it.
    Token& NextToken(Token& token);

    // Extends `token` into character data: its text followed by every character up to the next
    // '<', which stays unread. When the text ends first, the token becomes EndOfInput and keeps
    // the text it had.
    void GetCharData(Token& token);

    // Consumes one character without forming a token (for characters that start none).
    void SkipChar() { m_input.get(); }
    // Whether reading has gone over a NUL of a text that may hold one. Until it does, every
    // token is what it would be in the text cut at its first NUL.
    bool MetNul() const { return m_input.MetNul(); }

    static bool IsNameChar(int c);

    // Where the next unread character stands, both counted from 1: the line grows at each line
    // break (a line feed, a carriage return, or the two together as one break) and the column
    // with each character (not code unit) since the last break; at the end of the text they
    // stay at its end. Counted when asked, from the text read so far, so that reading pays
    // nothing for them.
    int LineNumber() const { return Position().line; }
    int ColNumber() const { return Position().column; }

private:
    struct TextPosition
    {
        std::size_t offset = 0; // code units of the text counted so far
        int line = 1;
        int column = 1;
    };

    const TextPosition& Position() const;
    void SkipWhiteSpace();
    // A token whose text is the last `units` code units read.
    void SetToken(Token& token, typename Token::TokenType kind, std::size_t units);
    void GetName(Token& token, int first);
    void GetQuotedString(Token& token, int quote);
    void GetMarkup(Token& token);
    void GetDeclaration(Token& token);
    void GetDeclarationKeyword(Token& token);
    void GetComment(Token& token);
    void GetInstruction(Token& token);
    void GetCData(Token& token);
    [[nodiscard]] bool ReadUpTo(Token& token, const char* terminator);

    XMLInputStream<Char> m_input;
    std::basic_string<Char> m_built; // the text of a token made here; reused, so rarely grown
    mutable TextPosition m_position; // asking again counts only what was read since
};

using XMLLexan = BasicXMLLexan<wchar_t>;
