#include "XMLLexan.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <string>

namespace {

constexpr int EndOfText = -1;

constexpr uint64_t WhiteSpaceBits =
    uint64_t{1} << ' ' | uint64_t{1} << '\t' | uint64_t{1} << '\n' | uint64_t{1} << '\r';

bool IsWhiteSpace(int c)
{
    return c >= 0 && c <= ' ' && (WhiteSpaceBits >> c & 1) != 0;
}

std::array<bool, 128> MakeAsciiNameChars()
{
    std::array<bool, 128> table{};
    for (int c = '0'; c <= '9'; ++c)
        table[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = table[c - 'A' + 'a'] = true;
    for (char c : {'.', '-', '_', '*', '^', ':'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}

const std::array<bool, 128> AsciiNameChars = MakeAsciiNameChars();

template <typename Char> bool EqualsAscii(std::basic_string_view<Char> text, const char* ascii)
{
    return std::equal(text.begin(), text.end(), ascii, ascii + std::strlen(ascii),
                      [](Char c, char a) { return c == static_cast<Char>(a); });
}

template <typename Char> std::size_t FindAscii(std::basic_string_view<Char> text, const char* ascii)
{
    const std::basic_string<Char> wanted(ascii, ascii + std::strlen(ascii));
    return text.find(wanted);
}

template <typename Char> bool StartsWithAscii(std::basic_string_view<Char> text, const char* ascii)
{
    return FindAscii(text.substr(0, std::strlen(ascii)), ascii) == 0;
}

const char* MarkupReference(int c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

bool IsAsciiUnit(wchar_t unit)
{
    return unit >= 0 && unit < 0x80;
}

bool IsAsciiUnit(char unit)
{
    return static_cast<unsigned char>(unit) < 0x80;
}

bool IsContinuationUnit(wchar_t)
{
    return false;
}

bool IsContinuationUnit(char unit)
{
    return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
}

} // namespace

template <typename Char> bool BasicXMLLexan<Char>::IsNameChar(int c)
{
    if (c < 0)
        return false;
    if (c < 128)
        return AsciiNameChars[c];
    return std::iswalnum(static_cast<wint_t>(c)) != 0; // letters and digits of the current locale
}

template <typename Char>
const typename BasicXMLLexan<Char>::TextPosition& BasicXMLLexan<Char>::Position() const
{
    const std::basic_string_view<Char> consumed = m_input.Consumed();
    assert(consumed.size() >= m_position.offset && "reading never moves back between calls");
    for (std::size_t i = m_position.offset; i < consumed.size(); ++i) {
        const Char c = consumed[i];
        if (IsContinuationUnit(c) || (c == '\n' && i > 0 && consumed[i - 1] == '\r'))
            continue; // inside one character, or the second half of one break
        if (c == '\n' || c == '\r') {
            ++m_position.line;
            m_position.column = 1;
        } else {
            ++m_position.column;
        }
    }
    m_position.offset = consumed.size();
    return m_position;
}

template <typename Char> BasicXMLToken<Char>& BasicXMLLexan<Char>::NextToken(Token& token)
{
    token.kind = Token::None;
    token.text = {};
    SkipWhiteSpace();
    const int c = m_input.get();

    switch (c) {
    case EndOfText:
        token.kind = Token::EndOfInput;
        break;
    case '"':
    case '\'':
        GetQuotedString(token, c);
        break;
    case '<':
        GetMarkup(token);
        break;
    case '>':
        SetToken(token, Token::TagClose, 1);
        break;
    case '=':
        SetToken(token, Token::Equals, 1);
        break;
    case '[':
        SetToken(token, Token::OpenBracket, 1);
        break;
    case ']':
        SetToken(token, Token::CloseBracket, 1);
        break;
    case '/':
        SetToken(token, Token::Slash, 1);
        break;
    default:
        GetName(token, c);
        break;
    }
    return token;
}

// Scans the unread text itself rather than reading it character by character: no white space
// character needs decoding.
template <typename Char> inline void BasicXMLLexan<Char>::SkipWhiteSpace()
{
    const std::basic_string_view<Char> rest = m_input.Rest();
    std::size_t length = 0;
    while (length < rest.size() && IsWhiteSpace(rest[length]))
        ++length;
    m_input.Skip(length);
}

template <typename Char>
void BasicXMLLexan<Char>::SetToken(Token& token, typename Token::TokenType kind, std::size_t units)
{
    token.kind = kind;
    token.text = m_input.Before(units);
}

// A character that is no name character gives an empty name and stays unread, so that the next
// reader sees it again.
template <typename Char> void BasicXMLLexan<Char>::GetName(Token& token, int first)
{
    token.kind = Token::Name;
    m_input.putback();
    const std::basic_string_view<Char> rest = m_input.Rest();
    std::size_t length = 0;
    if (IsNameChar(first)) {
        while (length < rest.size()) {
            if (IsAsciiUnit(rest[length])) { // the common case, without decoding
                if (!AsciiNameChars[static_cast<std::size_t>(rest[length])])
                    break;
                ++length;
                continue;
            }
            const auto [c, units] = XMLInputStream<Char>::CharAt(rest, length);
            if (!IsNameChar(c))
                break;
            length += units;
        }
    }
    token.text = rest.substr(0, length);
    m_input.Skip(length);
}

// The end of the text also ends the string, without an error.
template <typename Char> void BasicXMLLexan<Char>::GetQuotedString(Token& token, int quote)
{
    token.kind = Token::QuotedString;
    const std::basic_string_view<Char> rest = m_input.Rest();
    const std::size_t end = rest.find(static_cast<Char>(quote));
    const std::size_t length = end == std::basic_string_view<Char>::npos ? rest.size() : end;
    token.text = rest.substr(0, length);
    m_input.CheckForNul(token.text);
    m_input.Skip(length);
    m_input.get(); // the closing quote, or the end
}

// After '<'.
template <typename Char> void BasicXMLLexan<Char>::GetMarkup(Token& token)
{
    const int c = m_input.get();
    if (c == '/') {
        SetToken(token, Token::EndTagOpen, 2);
    } else if (c == '!') {
        GetDeclaration(token);
    } else if (c == '?') {
        GetInstruction(token);
    } else {
        m_input.putback();
        SetToken(token, Token::TagOpen, 1);
    }
}

// After "<!": a comment, a CDATA section, one of the declaration keywords, or an opener the
// lexer does not know.
template <typename Char> void BasicXMLLexan<Char>::GetDeclaration(Token& token)
{
    const int c = m_input.get();
    if (c == '-') {
        if (m_input.get() == '-')
            GetComment(token);
        return; // "<!-" and anything else: no token, the characters consumed
    }
    if (c == '[' && StartsWithAscii(m_input.Rest(), "CDATA[")) {
        m_input.Skip(6);
        GetCData(token);
        return;
    }
    if (c == 'A' || c == 'D' || c == 'E') {
        m_input.putback();
        GetDeclarationKeyword(token);
        return;
    }
    token.kind = Token::Keyword;
}

// The word up to the next space (consumed) or the end of the text.
template <typename Char> void BasicXMLLexan<Char>::GetDeclarationKeyword(Token& token)
{
    const std::basic_string_view<Char> rest = m_input.Rest();
    const std::basic_string_view<Char> word = rest.substr(0, rest.find(Char{' '}));
    m_input.CheckForNul(word);
    m_input.Skip(word.size());
    m_input.get();
    for (const auto& [keyword, kind] :
         {std::pair{"DOCTYPE", Token::DocType}, std::pair{"ELEMENT", Token::ElementDecl},
          std::pair{"ATTLIST", Token::AttListDecl}}) {
        if (EqualsAscii(word, keyword)) {
            token.kind = kind;
            token.text = word;
            return;
        }
    }
}

// After "<!--". The body is every character up to the first "--", which must be followed by '>';
// without it the comment runs to the end of the text. Either fault is an error.
template <typename Char> void BasicXMLLexan<Char>::GetComment(Token& token)
{
    token.kind = ReadUpTo(token, "--") && m_input.get() == '>' ? Token::Comment : Token::Error;
}

// After "<?". The body is every character up to the first "?>"; without one the instruction runs
// to the end of the text and is an error.
template <typename Char> void BasicXMLLexan<Char>::GetInstruction(Token& token)
{
    token.kind = ReadUpTo(token, "?>") ? Token::Instruction : Token::Error;
}

// After "<![CDATA[". The section's characters up to the first "]]>" become character data, with
// '&', '<' and '>' written as references: character data is kept as written in markup, and its
// readers decode the references. Without "]]>" the section is an error.
template <typename Char> void BasicXMLLexan<Char>::GetCData(Token& token)
{
    Token section;
    if (!ReadUpTo(section, "]]>")) {
        token.kind = Token::Error;
        return;
    }
    token.kind = Token::CharData;
    m_built.clear();
    m_built.reserve(section.text.size());
    for (const Char c : section.text) {
        const char* reference = MarkupReference(c);
        if (reference != nullptr)
            m_built.append(reference, reference + std::strlen(reference));
        else
            m_built.push_back(c);
    }
    token.text = m_built;
}

// Sets the token's text to the characters before the next `terminator` and reads past it.
// Without one it takes the rest of the text and returns false.
template <typename Char> bool BasicXMLLexan<Char>::ReadUpTo(Token& token, const char* terminator)
{
    const std::basic_string_view<Char> rest = m_input.Rest();
    const std::size_t end = FindAscii(rest, terminator);
    if (end == std::basic_string_view<Char>::npos) {
        token.text = rest;
        m_input.CheckForNul(rest);
        m_input.Skip(rest.size());
        return false;
    }
    token.text = rest.substr(0, end);
    m_input.CheckForNul(token.text);
    m_input.Skip(end + std::strlen(terminator));
    return true;
}

template <typename Char> void BasicXMLLexan<Char>::GetCharData(Token& token)
{
    const std::basic_string_view<Char> rest = m_input.Rest();
    const std::size_t end = rest.find(Char{'<'});
    if (end == std::basic_string_view<Char>::npos) {
        m_input.CheckForNul(rest);
        m_input.Skip(rest.size());
        token.kind = Token::EndOfInput;
        return;
    }
    const std::basic_string_view<Char> data = rest.substr(0, end);
    m_input.CheckForNul(data);
    if (token.text.empty()) {
        token.text = data;
    } else if (token.text.data() + token.text.size() == data.data()) {
        token.text = {token.text.data(), token.text.size() + data.size()};
    } else {
        if (token.text.data() != m_built.data())
            m_built.assign(token.text);
        m_built.append(data);
        token.text = m_built;
    }
    m_input.Skip(end);
    token.kind = Token::CharData;
}

template class BasicXMLLexan<wchar_t>;
template class BasicXMLLexan<char>;
