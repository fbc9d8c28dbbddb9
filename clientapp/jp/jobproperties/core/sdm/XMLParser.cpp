#include "XMLParser.h"

#include "StrFmt.h"
#include "StrUtl.h"
#include "XMLLexan.h"

#include <cwchar>

template <typename Char> struct XMLParser::Reading
{
    using Token = BasicXMLToken<Char>;

    Reading(std::basic_string_view<Char> text, bool mayHoldNul) : lexer(text, mayHoldNul) {}

    bool IsAt(typename Token::TokenType kind) const { return token.kind == kind; }

    BasicXMLLexan<Char> lexer;
    Token token; // the current token
};

int XMLParser::Translate(const wchar_t* text, bool decodeAttributeEntities)
{
    m_decodeEntities = decodeAttributeEntities;
    return Parse(std::wstring_view(text, std::wcslen(text)));
}

int XMLParser::Translate(std::wstring_view text, bool decodeAttributeEntities)
{
    m_decodeEntities = decodeAttributeEntities;
    return ParseUpToNul(text);
}

int XMLParser::Translate(std::string_view bytes, bool decodeAttributeEntities)
{
    m_decodeEntities = decodeAttributeEntities;
    if (!StrFmt::IsUtf8(bytes))
        bytes = {};
    return Parse(bytes.substr(0, bytes.find('\0')));
}

template <typename Char> int XMLParser::Parse(std::basic_string_view<Char> text)
{
    Reading<Char> in(text, /*mayHoldNul=*/false);
    return ParseAll(in, text.size());
}

// Texts rarely hold a NUL: the whole text is parsed without looking for one first, and parsed
// again up to the NUL when the lexer went over one. Up to that point every token was the one the
// shorter text gives.
int XMLParser::ParseUpToNul(std::wstring_view text)
{
    Reading<wchar_t> whole(text, /*mayHoldNul=*/true);
    const int result = ParseAll(whole, text.size());
    if (!whole.lexer.MetNul())
        return result;
    return Parse(text.substr(0, text.find(L'\0')));
}

template <typename Char> int XMLParser::ParseAll(Reading<Char>& in, std::size_t textLength)
{
    using Token = BasicXMLToken<Char>;
    m_root = nullptr;
    m_builder.Start(textLength);
    Advance(in);
    SkipMisc(in);
    if (in.IsAt(Token::DocType)) {
        GetDTD(in);
        Advance(in);
        SkipMisc(in);
    }
    return GetTag(in, m_root, 1) ? kXMLParseOk : kXMLParseFailed;
}

template <typename Char> void XMLParser::Advance(Reading<Char>& in)
{
    in.lexer.NextToken(in.token);
}

template <typename Char> void XMLParser::SkipMisc(Reading<Char>& in)
{
    using Token = BasicXMLToken<Char>;
    while (in.IsAt(Token::Instruction) || in.IsAt(Token::Comment))
        Advance(in);
}

// Skips a document type declaration up to the end of its internal subset and reads the closing
// '>'. A declaration without an internal subset runs on to the end of the text.
template <typename Char> void XMLParser::GetDTD(Reading<Char>& in)
{
    using Token = BasicXMLToken<Char>;
    for (NextDeclarationToken(in); !in.IsAt(Token::EndOfInput) && !in.IsAt(Token::CloseBracket);
         NextDeclarationToken(in)) {
        if (in.IsAt(Token::ElementDecl))
            GetDTDElement(in);
    }
    Advance(in);
}

template <typename Char> void XMLParser::GetDTDElement(Reading<Char>& in)
{
    using Token = BasicXMLToken<Char>;
    NextDeclarationToken(in);
    if (!in.IsAt(Token::Name))
        return;
    while (!in.IsAt(Token::TagClose) && !in.IsAt(Token::EndOfInput))
        NextDeclarationToken(in);
}

// Inside a declaration a character that starts no token (the parentheses, '|', '#' and '+' of
// content models) is passed over, so that every step consumes input.
template <typename Char> void XMLParser::NextDeclarationToken(Reading<Char>& in)
{
    using Token = BasicXMLToken<Char>;
    for (Advance(in); in.IsAt(Token::Name) && in.token.text.empty(); Advance(in))
        in.lexer.SkipChar();
}

template <typename Char> bool XMLParser::Match(Reading<Char>& in, TokenType<Char> kind)
{
    if (!in.IsAt(kind))
        return false;
    Advance(in);
    return true;
}

// The tag is handed to the caller before it is parsed, so that a failed root still holds what
// was read of it.
template <typename Char> bool XMLParser::GetTag(Reading<Char>& in, XMLTag*& tag, int depth)
{
    tag = m_builder.NewTag();
    bool hasContent = false;
    if (!StartTag(in, *tag, hasContent))
        return false;
    if (!hasContent)
        return true;
    return Content(in, *tag, depth) && EndTag(in);
}

template <typename Char> bool XMLParser::StartTag(Reading<Char>& in, XMLTag& tag, bool& hasContent)
{
    using Token = BasicXMLToken<Char>;
    if (!Match(in, Token::TagOpen) || !TagName(in, tag))
        return false;
    if (!in.IsAt(Token::TagClose) && !in.IsAt(Token::Slash)) {
        const bool isListRead = AttributeList(in);
        m_builder.EndAttributes(tag); // a failed list keeps the attributes read before the fault
        if (!isListRead)
            return false;
    }
    hasContent = in.IsAt(Token::TagClose);
    if (hasContent)
        return Match(in, Token::TagClose);
    return Match(in, Token::Slash) && Match(in, Token::TagClose);
}

template <typename Char> bool XMLParser::TagName(Reading<Char>& in, XMLTag& tag)
{
    using Token = BasicXMLToken<Char>;
    if (!in.IsAt(Token::Name))
        return false;
    m_builder.SetName(tag, Name(in.token.text));
    Advance(in);
    return true;
}

template <typename Char> bool XMLParser::AttributeList(Reading<Char>& in)
{
    using Token = BasicXMLToken<Char>;
    while (!in.IsAt(Token::TagClose) && !in.IsAt(Token::Slash)) {
        if (!Attribute(in))
            return false;
    }
    return true;
}

// The name and the value are the texts of whatever tokens stand there: normally a name and a
// quoted string, but an unquoted name serves as a value too.
template <typename Char> bool XMLParser::Attribute(Reading<Char>& in)
{
    using Token = BasicXMLToken<Char>;
    const std::wstring_view name = Name(in.token.text);
    Advance(in);
    if (!Match(in, Token::Equals))
        return false;
    m_builder.AddAttribute(name, AttributeValue(in.token.text));
    Advance(in);
    return true;
}

template <typename Char> bool XMLParser::Content(Reading<Char>& in, XMLTag& tag, int depth)
{
    using Token = BasicXMLToken<Char>;
    for (;;) {
        switch (in.token.kind) {
        case Token::EndTagOpen:
            return true;
        case Token::EndOfInput:
        case Token::Error:
            return false;
        case Token::TagOpen: {
            if (depth >= MaxDepth)
                return false;
            XMLTag* child = nullptr;
            if (!GetTag(in, child, depth + 1))
                return false; // the unfinished child stays out of the tree
            m_builder.AddChild(tag, child);
            break;
        }
        case Token::Comment:
        case Token::Instruction:
            Advance(in); // a tag keeps no comment or instruction nodes
            break;
        default:
            in.lexer.GetCharData(in.token);
            if (!in.token.text.empty())
                m_builder.AddContent(tag, m_builder.Text(in.token.text));
            Advance(in);
            break;
        }
    }
}

// The end tag's name is read but not compared with the start tag's.
template <typename Char> bool XMLParser::EndTag(Reading<Char>& in)
{
    using Token = BasicXMLToken<Char>;
    if (!Match(in, Token::EndTagOpen) || !in.IsAt(Token::Name))
        return false;
    Advance(in);
    return Match(in, Token::TagClose);
}

std::wstring_view XMLParser::WideText(std::string_view utf8)
{
    if (StrFmt::IsAscii(utf8)) {
        m_wideText.assign(utf8.begin(), utf8.end());
        return m_wideText;
    }
    m_wideText.resize(utf8.size());
    m_wideText.resize(StrFmt::DecodeUtf8(utf8, m_wideText.data()));
    return m_wideText;
}

std::wstring_view XMLParser::Name(std::string_view utf8)
{
    return StrFmt::IsAscii(utf8) ? m_builder.AsciiName(utf8) : m_builder.Name(WideText(utf8));
}

template <typename Char>
std::wstring_view XMLParser::AttributeValue(std::basic_string_view<Char> text)
{
    if (!m_decodeEntities || text.find(Char{'&'}) == std::basic_string_view<Char>::npos)
        return m_builder.Text(text);
    return m_builder.Text(StrUtl::ConvertFromXML(CStdStr<wchar_t>(WideText(text))));
}
