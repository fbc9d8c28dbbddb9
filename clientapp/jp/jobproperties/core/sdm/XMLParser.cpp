#include "XMLParser.h"

#include "StrUtl.h"

#include <algorithm>
#include <cwchar>
#include <new>

namespace {

// The tree takes about this many bytes per character of the text it was read from; the arena
// goes on in the heap when a text takes more.
constexpr std::size_t ArenaBytesPerCharacter = 4;
constexpr std::size_t MinArenaBytes = 4096;

} // namespace

int XMLParser::Translate(const wchar_t* text, bool decodeAttributeEntities)
{
    m_decodeEntities = decodeAttributeEntities;
    StartArena(std::wcslen(text));
    m_lexer.emplace(text);
    Advance();
    SkipMisc();
    if (IsAt(XMLToken::DocType)) {
        GetDTD();
        Advance();
        SkipMisc();
    }
    return GetTag(m_root, 1) ? kXMLParseOk : kXMLParseFailed;
}

void XMLParser::Advance()
{
    m_lexer->NextToken(m_token);
}

void XMLParser::SkipMisc()
{
    while (IsAt(XMLToken::Instruction) || IsAt(XMLToken::Comment))
        Advance();
}

// Skips a document type declaration up to the end of its internal subset and reads the closing
// '>'. A declaration without an internal subset runs on to the end of the text.
void XMLParser::GetDTD()
{
    for (NextDeclarationToken(); !IsAt(XMLToken::EndOfInput) && !IsAt(XMLToken::CloseBracket);
         NextDeclarationToken()) {
        if (IsAt(XMLToken::ElementDecl))
            GetDTDElement();
    }
    Advance();
}

void XMLParser::GetDTDElement()
{
    NextDeclarationToken();
    if (!IsAt(XMLToken::Name))
        return;
    while (!IsAt(XMLToken::TagClose) && !IsAt(XMLToken::EndOfInput))
        NextDeclarationToken();
}

// Inside a declaration a character that starts no token (the parentheses, '|', '#' and '+' of
// content models) is passed over, so that every step consumes input.
void XMLParser::NextDeclarationToken()
{
    for (Advance(); IsAt(XMLToken::Name) && m_token.text.empty(); Advance())
        m_lexer->SkipChar();
}

bool XMLParser::Match(XMLToken::TokenType kind)
{
    if (!IsAt(kind))
        return false;
    Advance();
    return true;
}

// The tag is handed to the caller before it is parsed, so that a failed root still holds what
// was read of it.
bool XMLParser::GetTag(XMLTag*& tag, int depth)
{
    tag = NewTag();
    bool hasContent = false;
    if (!StartTag(*tag, hasContent))
        return false;
    if (!hasContent)
        return true;
    return Content(*tag, depth) && EndTag();
}

bool XMLParser::StartTag(XMLTag& tag, bool& hasContent)
{
    if (!Match(XMLToken::TagOpen) || !TagName(tag))
        return false;
    if (!IsAt(XMLToken::TagClose) && !IsAt(XMLToken::Slash) && !AttributeList(tag))
        return false;
    hasContent = IsAt(XMLToken::TagClose);
    if (hasContent)
        return Match(XMLToken::TagClose);
    return Match(XMLToken::Slash) && Match(XMLToken::TagClose);
}

bool XMLParser::TagName(XMLTag& tag)
{
    if (!IsAt(XMLToken::Name))
        return false;
    tag.Name(m_token.text);
    Advance();
    return true;
}

bool XMLParser::AttributeList(XMLTag& tag)
{
    while (!IsAt(XMLToken::TagClose) && !IsAt(XMLToken::Slash)) {
        if (!Attribute(tag))
            return false;
    }
    return true;
}

// The name and the value are the texts of whatever tokens stand there: normally a name and a
// quoted string, but an unquoted name serves as a value too.
bool XMLParser::Attribute(XMLTag& tag)
{
    m_attributeName = m_token.text;
    Advance();
    if (!Match(XMLToken::Equals))
        return false;
    if (m_decodeEntities && m_token.text.find(L'&') != std::wstring::npos)
        tag.AddAttrib(m_attributeName, StrUtl::ConvertFromXML(CStdStr<wchar_t>(m_token.text)));
    else
        tag.AddAttrib(m_attributeName, m_token.text);
    Advance();
    return true;
}

bool XMLParser::Content(XMLTag& tag, int depth)
{
    for (;;) {
        switch (m_token.kind) {
        case XMLToken::EndTagOpen:
            return true;
        case XMLToken::EndOfInput:
        case XMLToken::Error:
            return false;
        case XMLToken::TagOpen: {
            if (depth >= MaxDepth)
                return false;
            XMLTag* child = nullptr;
            if (!GetTag(child, depth + 1))
                return false; // the unfinished child stays out of the tree
            tag.AddChild(child);
            break;
        }
        case XMLToken::Comment:
            tag.AddComment(m_token.text);
            Advance();
            break;
        default:
            m_lexer->GetCharData(m_token);
            if (!m_token.text.empty())
                tag.AddContent(m_token.text);
            Advance();
            break;
        }
    }
}

// The end tag's name is read but not compared with the start tag's.
bool XMLParser::EndTag()
{
    if (!Match(XMLToken::EndTagOpen) || !IsAt(XMLToken::Name))
        return false;
    Advance();
    return Match(XMLToken::TagClose);
}

void XMLParser::StartArena(std::size_t textLength)
{
    m_root = nullptr;
    m_arena.reset();
    const std::size_t wanted = std::max(MinArenaBytes, textLength * ArenaBytesPerCharacter);
    if (wanted > m_firstBlockBytes) {
        m_firstBlock.reset();
        m_firstBlockBytes = 0;
        m_firstBlock.reset(new std::byte[wanted]); // left unfilled: the arena writes before reading
        m_firstBlockBytes = wanted;
    }
    m_arena.emplace(m_firstBlock.get(), m_firstBlockBytes);
}

XMLTag* XMLParser::NewTag()
{
    // Tags are never destroyed one by one: the arena releases the whole tree at once.
    void* place = m_arena->allocate(sizeof(XMLTag), alignof(XMLTag));
    return new (place) XMLTag(&*m_arena);
}
