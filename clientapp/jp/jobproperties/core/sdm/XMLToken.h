#pragma once

#include <string_view>

// One token of the XML lexer: its kind and the text it carries, in the code units of the text
// being read (UTF-32 or UTF-8). The text is empty for kinds that carry none; it is never absent.
template <typename Char> struct BasicXMLToken
{
    // The values are those of the token table, which leaves out 1, 7, 17 and 18.
    enum TokenType
    {
        CommentStart = 0,  // in the table only: the lexer reads a comment whole
        TagOpen = 2,       // "<" not followed by '/', '!' or '?'
        EndTagOpen = 3,    // "</"
        Slash = 4,         // "/"
        CharData = 5,      // character data, read on the parser's request, or a CDATA section
        TagClose = 6,      // ">"
        Keyword = 8,       // "<!" starting no comment, CDATA section or known declaration
        Comment = 9,       // the body of "<!-- ... -->"
        Instruction = 10,  // the body of "<? ... ?>"
        DocType = 11,      // "<!DOCTYPE "
        OpenBracket = 12,  // "["
        CloseBracket = 13, // "]"
        ElementDecl = 14,  // "<!ELEMENT "
        AttListDecl = 15,  // "<!ATTLIST "
        Equals = 16,       // "="
        Name = 19,         // a run of name characters (empty when the character starts no token)
        QuotedString = 20, // the text between the quotes
        None = 21,         // a markup opener the lexer does not recognise
        EndOfInput = 22,
        Error = 23, // a comment, processing instruction or CDATA section without its end
    };

    // Tokens are alike when their kinds are; the texts are not compared.
    bool operator==(const BasicXMLToken& other) const { return kind == other.kind; }
    bool operator!=(const BasicXMLToken& other) const { return kind != other.kind; }

    TokenType kind = None;
    // A view into the text being read, or into the lexer's own where it makes the text (a
    // CDATA section's references, character data joined to a token that did not end where it
    // begins). Valid until the lexer reads the next token.
    std::basic_string_view<Char> text;
};

using XMLToken = BasicXMLToken<wchar_t>;
