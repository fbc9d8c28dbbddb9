#pragma once

#include "XMLLexan.h"
#include "XMLTag.h"

#include <limits>
#include <memory_resource>
#include <optional>
#include <string>

constexpr int kXMLParseOk = 0;
constexpr int kXMLParseFailed = std::numeric_limits<int>::min(); // 0x80000000

// The module's own XML parser: a lenient recursive descent over the tokens of XMLLexan that
// builds a tree of XMLTag. It skips one leading processing instruction and a document type
// declaration with an internal subset, validates nothing, does not compare end-tag names with
// start-tag names, and decodes the five predefined entities in attribute values only (when
// asked). The tree, and every text in it, lives in the parser's arena and ends with the parser.
// A parser serves one Translate call on one thread.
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

    // The root element; null before Translate.
    XMLTag* GetRoot() const { return m_root; }

private:
    void Advance();
    void GetDTD();
    void GetDTDElement();
    // Attribute-list declarations are passed over with the rest of the declaration: this step
    // reads nothing and succeeds.
    int GetDTDAttributeList() const { return kXMLParseOk; }
    void NextDeclarationToken();
    [[nodiscard]] bool Match(XMLToken::TokenType kind);
    [[nodiscard]] bool GetTag(XMLTag*& tag, int depth);
    [[nodiscard]] bool StartTag(XMLTag& tag, bool& hasContent);
    [[nodiscard]] bool TagName(XMLTag& tag);
    [[nodiscard]] bool AttributeList(XMLTag& tag);
    [[nodiscard]] bool Attribute(XMLTag& tag);
    [[nodiscard]] bool Content(XMLTag& tag, int depth);
    [[nodiscard]] bool EndTag();
    // Nothing after the root element's end is read, so no step asks for the end of the text:
    // this one fails.
    int Eof() const { return kXMLParseFailed; }

    XMLTag* NewTag();
    bool IsAt(XMLToken::TokenType kind) const { return m_token.kind == kind; }

    std::pmr::monotonic_buffer_resource m_arena;
    XMLTag* m_root = nullptr;
    std::optional<XMLLexan> m_lexer; // over the text of the Translate call in progress
    XMLToken m_token;                // the current token
    std::wstring m_attributeName;    // of the attribute being read, while its value is read
    bool m_decodeEntities = false;
};
