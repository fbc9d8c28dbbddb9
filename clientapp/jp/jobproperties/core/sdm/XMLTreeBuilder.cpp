#include "XMLTreeBuilder.h"

#include "StrFmt.h"
#include "XMLTag.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// The tree takes about this many bytes per code unit of the text it was read from (4.6 for a
// server-data document or a MIME database); the arena goes on in the heap when a text takes more.
constexpr std::size_t ArenaBytesPerCodeUnit = 5;
constexpr std::size_t MinArenaBytes = 4096;

constexpr std::size_t MinNameSlots = 64; // a power of two

// FNV-1a over the characters, its high half folded into the low bits the table uses. An ASCII
// name hashes alike as bytes and as wide characters.
template <typename Char> std::size_t NameHash(std::basic_string_view<Char> name)
{
    uint64_t hash = 0xCBF29CE484222325u;
    for (const Char c : name)
        hash = (hash ^ static_cast<uint32_t>(c)) * 0x100000001B3u;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

// Compared in line: names are short, and most lookups find theirs.
template <typename Char> bool SameName(std::wstring_view known, std::basic_string_view<Char> name)
{
    if (known.size() != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (known[i] != static_cast<wchar_t>(name[i]))
            return false;
    }
    return true;
}

} // namespace

void XMLTreeBuilder::Start(std::size_t textLength)
{
    m_names.clear();
    m_nameCount = 0;
    m_recentNames.fill(std::wstring_view());
    m_heldAttributes.clear();
    m_arena.reset();
    const std::size_t wanted = std::max(MinArenaBytes, textLength * ArenaBytesPerCodeUnit);
    if (wanted > m_firstBlock.Size()) {
        m_firstBlock = XMLArenaBlock(); // the old block goes before the new one comes
        m_firstBlock = XMLArenaBlock(wanted);
    }
    m_arena.emplace(m_firstBlock.Data(), m_firstBlock.Size());
}

XMLTag* XMLTreeBuilder::NewTag()
{
    // Tags are never destroyed one by one: the arena releases the whole tree at once.
    void* place = m_arena->Allocate(sizeof(XMLTag), alignof(XMLTag));
    return new (place) XMLTag(&*m_arena);
}

std::wstring_view XMLTreeBuilder::Name(std::wstring_view name)
{
    return InternName(name);
}

std::wstring_view XMLTreeBuilder::AsciiName(std::string_view name)
{
    return InternName(name);
}

template <typename Char>
std::wstring_view XMLTreeBuilder::InternName(std::basic_string_view<Char> name)
{
    std::wstring_view& recent = m_recentNames[RecentSlot(name)];
    if (SameName(recent, name))
        return recent;
    recent = FindOrAddName(name);
    return recent;
}

template <typename Char>
std::wstring_view XMLTreeBuilder::FindOrAddName(std::basic_string_view<Char> name)
{
    if (m_nameCount * 2 >= m_names.size())
        GrowNames();
    const std::size_t mask = m_names.size() - 1;
    for (std::size_t slot = NameHash(name) & mask;; slot = (slot + 1) & mask) {
        std::wstring_view& known = m_names[slot];
        if (known.data() == nullptr) {
            known = Text(name);
            ++m_nameCount;
            return known;
        }
        if (SameName(known, name))
            return known;
    }
}

template <typename Char> std::size_t XMLTreeBuilder::RecentSlot(std::basic_string_view<Char> name)
{
    if (name.empty())
        return 0;
    const auto first = static_cast<std::size_t>(name.front());
    const auto last = static_cast<std::size_t>(name.back());
    return (name.size() * 7 + first * 3 + last) % RecentNameSlots;
}

void XMLTreeBuilder::GrowNames()
{
    std::vector<std::wstring_view> names(std::max(MinNameSlots, m_names.size() * 2));
    names.swap(m_names);
    const std::size_t mask = m_names.size() - 1;
    for (const std::wstring_view name : names) {
        if (name.data() == nullptr)
            continue;
        std::size_t slot = NameHash(name) & mask;
        while (m_names[slot].data() != nullptr)
            slot = (slot + 1) & mask;
        m_names[slot] = name;
    }
}

std::wstring_view XMLTreeBuilder::Text(std::wstring_view text)
{
    wchar_t* copy = AllocateText(text.size());
    std::copy(text.begin(), text.end(), copy);
    return {copy, text.size()};
}

std::wstring_view XMLTreeBuilder::Text(std::string_view utf8)
{
    if (StrFmt::IsAscii(utf8)) {
        wchar_t* copy = AllocateText(utf8.size());
        std::copy(utf8.begin(), utf8.end(), copy);
        return {copy, utf8.size()};
    }
    // Decoded into reused memory and copied at its length: cheaper than counting the characters
    // in a pass of their own.
    m_decoded.resize(utf8.size());
    m_decoded.resize(StrFmt::DecodeUtf8(utf8, m_decoded.data()));
    return Text(std::wstring_view(m_decoded));
}

void XMLTreeBuilder::SetName(XMLTag& tag, std::wstring_view name)
{
    tag.Name(name);
}

void XMLTreeBuilder::AddAttribute(std::wstring_view name, std::wstring_view value)
{
    m_heldAttributes.emplace_back(name, value);
}

void XMLTreeBuilder::EndAttributes(XMLTag& tag)
{
    tag.AddAttribs(m_heldAttributes.data(), m_heldAttributes.data() + m_heldAttributes.size());
    m_heldAttributes.clear();
}

void XMLTreeBuilder::AddContent(XMLTag& tag, std::wstring_view text)
{
    tag.AddContent(text);
}

void XMLTreeBuilder::AddChild(XMLTag& tag, XMLTag* child)
{
    tag.AddChild(child);
}

// Room for `length` characters and their NUL, which is written.
wchar_t* XMLTreeBuilder::AllocateText(std::size_t length)
{
    auto* text =
        static_cast<wchar_t*>(m_arena->Allocate((length + 1) * sizeof(wchar_t), alignof(wchar_t)));
    text[length] = L'\0';
    return text;
}
