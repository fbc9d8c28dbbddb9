#pragma once

#include "XMLArena.h"
#include "XMLArenaBlock.h"
#include "XMLAttribute.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class XMLTag;

// Makes the tags of XMLParser's tree and stores the texts they hold, all in one arena that ends
// with the builder or with the next Start. The arena's first block is sized from the text and
// kept for the next parse; past it the arena goes on in the heap. Equal names share one copy, and
// each tag's attributes get an array of their exact size, so that a parse touches little new
// memory. One thread at a time.
class XMLTreeBuilder
{
public:
    XMLTreeBuilder() = default;
    XMLTreeBuilder(const XMLTreeBuilder&) = delete;
    XMLTreeBuilder& operator=(const XMLTreeBuilder&) = delete;

    // Ends the previous tree and starts one for a text of `textLength` code units.
    void Start(std::size_t textLength);

    // A tag without name, attributes, contents or links.
    XMLTag* NewTag();
    // The arena's NUL-terminated copy of a name: one per distinct name.
    std::wstring_view Name(std::wstring_view name);
    // The same for a name all of whose bytes are ASCII, without widening it first.
    std::wstring_view AsciiName(std::string_view name);
    // The arena's NUL-terminated copy of `text`, from wide text or from well-formed UTF-8.
    std::wstring_view Text(std::wstring_view text);
    std::wstring_view Text(std::string_view utf8);

    // The tag builders take texts that are the arena's already.
    void SetName(XMLTag& tag, std::wstring_view name);
    // Holds an attribute of the start tag being read until EndAttributes.
    void AddAttribute(std::wstring_view name, std::wstring_view value);
    // Hands the held attributes to `tag`.
    void EndAttributes(XMLTag& tag);
    void AddContent(XMLTag& tag, std::wstring_view text);
    void AddChild(XMLTag& tag, XMLTag* child);

private:
    template <typename Char> std::wstring_view InternName(std::basic_string_view<Char> name);
    template <typename Char> std::wstring_view FindOrAddName(std::basic_string_view<Char> name);
    // Where a name is kept among the recent ones: by its length and end characters.
    template <typename Char> static std::size_t RecentSlot(std::basic_string_view<Char> name);
    wchar_t* AllocateText(std::size_t length);
    void GrowNames();

    XMLArenaBlock m_firstBlock;      // kept between parses
    std::optional<XMLArena> m_arena; // over m_firstBlock, then the heap

    // The arena's names, open-addressed by their hash: a power-of-two count of slots, at most
    // half of them used; a free slot holds a view without data.
    std::vector<std::wstring_view> m_names;
    std::size_t m_nameCount = 0;
    // The names met last, looked at before the table: documents repeat the same few names.
    static constexpr std::size_t RecentNameSlots = 61;
    std::array<std::wstring_view, RecentNameSlots> m_recentNames{};
    std::vector<XMLAttribute> m_heldAttributes;
    std::wstring m_decoded; // the last text decoded from UTF-8 that was not all ASCII
};
