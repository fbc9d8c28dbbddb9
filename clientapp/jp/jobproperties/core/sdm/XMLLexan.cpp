#include "XMLLexan.h"

#include <array>
#include <cassert>
#include <cwctype>

namespace {

constexpr int EndOfText = -1;

bool IsWhiteSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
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

void SetToken(XMLToken& token, XMLToken::TokenType kind, const wchar_t* text)
{
    token.kind = kind;
    token.text = text;
}

} // namespace

bool XMLLexan::IsNameChar(int c)
{
    if (c < 0)
        return false;
    if (c < 128)
        return AsciiNameChars[c];
    return std::iswalnum(static_cast<wint_t>(c)) != 0; // letters and digits of the current locale
}

const XMLLexan::TextPosition& XMLLexan::Position() const
{
    const std::wstring_view consumed = m_input.Consumed();
    assert(consumed.size() >= m_position.offset && "reading never moves back between calls");
    for (std::size_t i = m_position.offset; i < consumed.size(); ++i) {
        const wchar_t c = consumed[i];
        if (c == L'\n' && i > 0 && consumed[i - 1] == L'\r')
            continue; // the second half of one break
        if (c == L'\n' || c == L'\r') {
            ++m_position.line;
            m_position.column = 1;
        } else {
            ++m_position.column;
        }
    }
    m_position.offset = consumed.size();
    return m_position;
}

XMLToken& XMLLexan::NextToken(XMLToken& token)
{
    token.kind = XMLToken::None;
    token.text.clear();
    int c = m_input.get();
    while (IsWhiteSpace(c))
        c = m_input.get();

    switch (c) {
    case EndOfText:
        token.kind = XMLToken::EndOfInput;
        break;
    case '"':
    case '\'':
        GetQuotedString(token, c);
        break;
    case '<':
        GetMarkup(token);
        break;
    case '>':
        SetToken(token, XMLToken::TagClose, L">");
        break;
    case '=':
        SetToken(token, XMLToken::Equals, L"=");
        break;
    case '[':
        SetToken(token, XMLToken::OpenBracket, L"[");
        break;
    case ']':
        SetToken(token, XMLToken::CloseBracket, L"]");
        break;
    case '/':
        SetToken(token, XMLToken::Slash, L"/");
        break;
    default:
        GetName(token, c);
        break;
    }
    return token;
}

// A character that is no name character gives an empty name and stays unread, so that the next
// reader sees it again.
void XMLLexan::GetName(XMLToken& token, int first)
{
    token.kind = XMLToken::Name;
    m_input.putback();
    const std::wstring_view rest = m_input.Rest();
    std::size_t length = 0;
    if (IsNameChar(first)) {
        while (length < rest.size() && IsNameChar(rest[length]))
            ++length;
    }
    token.text.assign(rest.data(), length);
    m_input.Skip(length);
}

// The end of the text also ends the string, without an error.
void XMLLexan::GetQuotedString(XMLToken& token, int quote)
{
    token.kind = XMLToken::QuotedString;
    const std::wstring_view rest = m_input.Rest();
    const std::size_t end = rest.find(static_cast<wchar_t>(quote));
    const std::size_t length = end == std::wstring_view::npos ? rest.size() : end;
    token.text.assign(rest.data(), length);
    m_input.Skip(length);
    m_input.get(); // the closing quote, or the end
}

// After '<'.
void XMLLexan::GetMarkup(XMLToken& token)
{
    const int c = m_input.get();
    if (c == '/') {
        SetToken(token, XMLToken::EndTagOpen, L"</");
    } else if (c == '!') {
        GetDeclaration(token);
    } else if (c == '?') {
        GetInstruction(token);
    } else {
        m_input.putback();
        SetToken(token, XMLToken::TagOpen, L"<");
    }
}

// After "<!": a comment, one of the declaration keywords, or an opener the lexer does not know.
void XMLLexan::GetDeclaration(XMLToken& token)
{
    const int c = m_input.get();
    if (c == '-') {
        if (m_input.get() == '-')
            GetComment(token);
        return; // "<!-" and anything else: no token, the characters consumed
    }
    if (c == 'A' || c == 'D' || c == 'E') {
        m_input.putback();
        GetDeclarationKeyword(token);
        return;
    }
    token.kind = XMLToken::Keyword;
}

// The word up to the next space (consumed) or the end of the text.
void XMLLexan::GetDeclarationKeyword(XMLToken& token)
{
    const std::wstring_view rest = m_input.Rest();
    const std::wstring_view word = rest.substr(0, rest.find(L' '));
    m_input.Skip(word.size());
    m_input.get();
    if (word == L"DOCTYPE")
        SetToken(token, XMLToken::DocType, L"DOCTYPE");
    else if (word == L"ELEMENT")
        SetToken(token, XMLToken::ElementDecl, L"ELEMENT");
    else if (word == L"ATTLIST")
        SetToken(token, XMLToken::AttListDecl, L"ATTLIST");
}

// After "<!--". "--" ends the body and must be followed by '>'. A '-' followed by another
// character keeps only that character; a '<' or the end of the text elsewhere is an error.
void XMLLexan::GetComment(XMLToken& token)
{
    token.kind = XMLToken::CommentStart;
    for (;;) {
        const std::wstring_view rest = m_input.Rest();
        const std::size_t plain = rest.find_first_of(L"-<");
        if (plain == std::wstring_view::npos) {
            token.text.append(rest);
            m_input.Skip(rest.size());
            token.kind = XMLToken::Error;
            return;
        }
        token.text.append(rest.data(), plain);
        m_input.Skip(plain);
        if (m_input.get() == '<') {
            token.kind = XMLToken::Error;
            return;
        }
        const int next = m_input.get();
        if (next == '-') {
            token.kind = m_input.get() == '>' ? XMLToken::Comment : XMLToken::Error;
            return;
        }
        if (next != EndOfText)
            token.text.push_back(static_cast<wchar_t>(next));
    }
}

// After "<?". The body runs to the first '?', which must be followed by '>'.
void XMLLexan::GetInstruction(XMLToken& token)
{
    token.kind = XMLToken::Instruction;
    const std::wstring_view rest = m_input.Rest();
    const std::size_t end = rest.find_first_of(L"?<");
    if (end == std::wstring_view::npos || rest[end] == '<') {
        token.kind = XMLToken::Error;
        return;
    }
    token.text.assign(rest.data(), end);
    m_input.Skip(end + 1);
    if (m_input.get() != '>')
        token.kind = XMLToken::Error;
}

void XMLLexan::GetCharData(XMLToken& token)
{
    const std::wstring_view rest = m_input.Rest();
    const std::size_t end = rest.find(L'<');
    if (end == std::wstring_view::npos) {
        m_input.Skip(rest.size());
        token.kind = XMLToken::EndOfInput;
        return;
    }
    token.text.append(rest.data(), end);
    m_input.Skip(end);
    token.kind = XMLToken::CharData;
}
