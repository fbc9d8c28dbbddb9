#pragma once

#include "XMLTag.h"
#include "XMLToken.h"
#include "XMLTreeBuilder.h"

#include <limits>
#include <string>
#include <string_view>

constexpr int kXMLParseOk = 0;
constexpr int kXMLParseFailed = std::numeric_limits<int>::min(); // 0x80000000

// The module's own XML parser: a lenient recursive descent over the tokens of XMLLexan that
// builds a tree of XMLTag. It passes over comments and processing instructions, and a document
// type declaration with an internal subset; it keeps the text of a CDATA section as character
// data with '&', '<' and '>' as references. It validates nothing, does not compare
// end-tag names with start-tag names, and decodes the five predefined entities in attribute values
// only (when asked). The tree, and every text in it, lives in the parser's arena and ends with the
// parser or with its next Translate, which reuses the arena's first block. One thread at a time.
class XMLParser
{
public:
    // Deeper documents fail: the descent is recursive and must not exhaust the stack.
    static constexpr int MaxDepth = 256;

    XMLParser() = default;
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Parses `text`, which need stay valid only during the call. Returns kXMLParseOk, or
    // kXMLParseFailed on any fault; after a fault the root keeps what was set on it and the
    // children completed before the fault.
    int Translate(const wchar_t* text, bool decodeAttributeEntities);
    // Translate on the text up to the first NUL in `text`, or on all of it when it holds none.
    int Translate(std::wstring_view text, bool decodeAttributeEntities);
    // Parses UTF-8 `bytes` as Translate parses the wide text StrFmt::string2String decodes from
    // them, without making that text: malformed bytes parse as the empty text, and the text ends
    // at the first NUL.
    int Translate(std::string_view bytes, bool decodeAttributeEntities);

    // The root element; null before Translate.
    XMLTag* GetRoot() const { return m_root; }

private:
    // The lexer over the text of the Translate call in progress, wide or UTF-8, and its current
    // token.
    template <typename Char> struct Reading;
    template <typename Char> using TokenType = typename BasicXMLToken<Char>::TokenType;

    // Parses a text that holds no NUL.
    template <typename Char> int Parse(std::basic_string_view<Char> text);
    // Parses the text up to its first NUL.
    int ParseUpToNul(std::wstring_view text);
    // Parses all the text `in` reads.
    template <typename Char> int ParseAll(Reading<Char>& in, std::size_t textLength);
    template <typename Char> void Advance(Reading<Char>& in);
    // Passes over comments and processing instructions outside the root element.
    template <typename Char> void SkipMisc(Reading<Char>& in);
    template <typename Char> void GetDTD(Reading<Char>& in);
    template <typename Char> void GetDTDElement(Reading<Char>& in);
    // Attribute-list declarations are passed over with the rest of the declaration: this step
    // reads nothing and succeeds.
    int GetDTDAttributeList() const { return kXMLParseOk; }
    template <typename Char> void NextDeclarationToken(Reading<Char>& in);
    template <typename Char> [[nodiscard]] bool Match(Reading<Char>& in, TokenType<Char> kind);
    template <typename Char> [[nodiscard]] bool GetTag(Reading<Char>& in, XMLTag*& tag, int depth);
    template <typename Char>
    [[nodiscard]] bool StartTag(Reading<Char>& in, XMLTag& tag, bool& hasContent);
    template <typename Char> [[nodiscard]] bool TagName(Reading<Char>& in, XMLTag& tag);
    template <typename Char> [[nodiscard]] bool AttributeList(Reading<Char>& in);
    template <typename Char> [[nodiscard]] bool Attribute(Reading<Char>& in);
    template <typename Char> [[nodiscard]] bool Content(Reading<Char>& in, XMLTag& tag, int depth);
    template <typename Char> [[nodiscard]] bool EndTag(Reading<Char>& in);
    // Nothing after the root element's end is read, so no step asks for the end of the text:
    // this one fails.
    int Eof() const { return kXMLParseFailed; }

    // The current token's text as wide text: the token's own, or decoded into m_wideText.
    std::wstring_view WideText(std::wstring_view text) const { return text; }
    std::wstring_view WideText(std::string_view utf8);
    // The arena's copy of a name, found without decoding when it is ASCII.
    std::wstring_view Name(std::wstring_view text) { return m_builder.Name(text); }
    std::wstring_view Name(std::string_view utf8);
    template <typename Char> std::wstring_view AttributeValue(std::basic_string_view<Char> text);

    XMLTreeBuilder m_builder;
    XMLTag* m_root = nullptr;
    std::wstring m_wideText;
    bool m_decodeEntities = false;
};
