#pragma once

#include "XMLLexan.h"
#include "XMLTag.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>

constexpr int kXMLParseOk = 0;
constexpr int kXMLParseFailed = std::numeric_limits<int>::min(); // 0x80000000

// The module's own XML parser: a lenient recursive descent over the tokens of XMLLexan that
// builds a tree of XMLTag. It passes over the comments and processing instructions before the
// root and a document type declaration with an internal subset, validates nothing, does not compare end-tag names with
// start-tag names, and decodes the five predefined entities in attribute values only (when
// asked). The tree, and every text in it, lives in the parser's arena and ends with the parser
// or with its next Translate, which reuses the arena's first block. One thread at a time.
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
    // Passes over comments and processing instructions outside the root element.
    void SkipMisc();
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

    // Ends the previous tree and starts the arena over a first block sized for the text.
    void StartArena(std::size_t textLength);
    XMLTag* NewTag();
    bool IsAt(XMLToken::TokenType kind) const { return m_token.kind == kind; }

    std::unique_ptr<std::byte[]> m_firstBlock; // the arena's first block, kept between parses
    std::size_t m_firstBlockBytes = 0;
    std::optional<std::pmr::monotonic_buffer_resource> m_arena; // over m_firstBlock, then the heap
    XMLTag* m_root = nullptr;
    std::optional<XMLLexan> m_lexer; // over the text of the Translate call in progress
    XMLToken m_token;                // the current token
    std::wstring m_attributeName;    // of the attribute being read, while its value is read
    bool m_decodeEntities = false;
};
