/*
 * Gives equal texts the same small integer. Intern hashes a text and probes the index; on a miss
 * it copies the bytes into a block, appends a view of the copy and records the new id in the free
 * slot it found. Index growth moves slots only, so ids and text pointers stay valid until Clear,
 * which empties views, index and blocks together.
 */
#include "CStringSoup.h"

#include "ShortText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t InitialSlots = 256;
constexpr std::size_t BlockBytes = 4096;

uint64_t Mix(uint64_t value)
{
    // Multiplication carries only upwards, so the shifts bring high bits back down; the index
    // position is taken from the low bits of the hash and the tag from the high ones.
    value ^= value >> 32;
    value *= 0xD6E8FEB86659FD93;
    value ^= value >> 32;
    return value;
}

uint64_t Read64(const char* at)
{
    uint64_t word;
    // Copied because the text may start at any address, aligned or not.
    std::memcpy(&word, at, sizeof word);
    return word;
}

uint64_t Read32(const char* at)
{
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Keywords and options are short: up to 16 bytes are read as two words that may overlap, so
// that no loop or call runs; longer texts go eight bytes at a time. The length goes in too.
uint64_t HashText(std::string_view text)
{
    const char* at = text.data();
    std::size_t left = text.size();
    uint64_t hash = 0x9E3779B97F4A7C15 ^ left;
    // Stops with 9 to 16 bytes left. For 20 bytes, one word is mixed and 12 bytes remain: head
    // then covers bytes 8 to 15 and tail bytes 12 to 19.
    for (; left > 16; at += 8, left -= 8)
        hash = Mix(hash ^ Read64(at));
    uint64_t head = 0;
    uint64_t tail = 0;
    if (left >= 8) {
        head = Read64(at);
        tail = Read64(at + left - 8);
    } else if (left >= 4) {
        head = Read32(at);
        tail = Read32(at + left - 4);
    } else if (left > 0) {
        const auto byte = [at](std::size_t index) { return static_cast<unsigned char>(at[index]); };
        // Covers every byte of one to three: for two bytes the indexes are 0, 1 and 1. The length
        // in the seed tells "a" from "aa".
        head = uint64_t{byte(0)} << 16 | uint64_t{byte(left / 2)} << 8 | byte(left - 1);
    }
    return Mix(Mix(hash ^ head) ^ tail);
}

} // namespace

CStringSoup::CStringSoup() : m_index(InitialSlots) {}

int64_t CStringSoup::Insert(const char* text)
{
    return text == nullptr ? -1 : Intern(text);
}

int64_t CStringSoup::Intern(std::string_view text)
{
    const uint64_t hash = HashText(text);
    Slot* slot = &SlotOf(text, hash);
    if (slot->id >= 0)
        return slot->id;
    // Keeps the index at most half full: 128 texts fit in 256 slots, and the 129th doubles it.
    // Growing replaces the slots, so the free slot must be looked up again.
    if ((m_texts.size() + 1) * 2 > m_index.size()) {
        GrowIndex();
        slot = &SlotOf(text, hash);
    }
    const auto id = static_cast<int32_t>(m_texts.size());
    m_texts.emplace_back(Store(text), text.size());
    *slot = {id, static_cast<uint32_t>(hash >> 32)};
    return id;
}

int64_t CStringSoup::Intern(std::string_view text, int64_t likely, int64_t alsoLikely)
{
    // Holds rejects -1 and ids out of range, so a wrong guess costs little and cannot give a wrong
    // id.
    if (Holds(likely, text))
        return likely;
    if (Holds(alsoLikely, text))
        return alsoLikely;
    return Intern(text);
}

bool CStringSoup::Holds(int64_t id, std::string_view text) const
{
    return id >= 0 && static_cast<std::size_t>(id) < m_texts.size() &&
           SameText(m_texts[static_cast<std::size_t>(id)], text);
}

const char* CStringSoup::Find(int64_t id) const
{
    if (id < 0 || static_cast<std::size_t>(id) >= m_texts.size())
        return nullptr;
    return m_texts[static_cast<std::size_t>(id)].data();
}

int64_t CStringSoup::Find(const char* text) const
{
    if (text == nullptr)
        return -1;
    const std::string_view key(text);
    // For an absent text this is a free slot, whose id is already -1.
    return SlotOf(key, HashText(key)).id;
}

void CStringSoup::Clear()
{
    m_texts.clear();
    m_index.assign(InitialSlots, Slot());
    m_blocks.clear();
    m_blockNext = nullptr;
    m_blockFree = 0;
}

CStringSoup::Slot& CStringSoup::SlotOf(std::string_view text, uint64_t hash) const
{
    const std::size_t mask = m_index.size() - 1;
    const auto tag = static_cast<uint32_t>(hash >> 32);
    // Ends because free slots always remain. Slots are never freed singly, so the first free one
    // proves that the text is absent.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_index[at];
        if (slot.id < 0 ||
            (slot.tag == tag && SameText(m_texts[static_cast<std::size_t>(slot.id)], text)))
            return slot;
    }
}

const char* CStringSoup::Store(std::string_view text)
{
    const std::size_t bytes = text.size() + 1;
    if (bytes > m_blockFree) {
        // A text too long for a normal block gets one of exactly its size: 5000 characters take
        // 5001 bytes and leave none free. The rest of the previous block is given up.
        const std::size_t size = std::max(bytes, BlockBytes);
        m_blocks.emplace_back(new char[size]);
        m_blockNext = m_blocks.back().get();
        m_blockFree = size;
    }
    char* copy = m_blockNext;
    if (!text.empty()) // an empty view may have no data at all
        std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    m_blockNext += bytes;
    m_blockFree -= bytes;
    return copy;
}

void CStringSoup::GrowIndex()
{
    std::vector<Slot> grown(m_index.size() * 2);
    const std::size_t mask = grown.size() - 1;
    for (const Slot& slot : m_index) {
        if (slot.id < 0)
            continue;
        // The hash is computed anew because a slot keeps only its upper half. The stored texts all
        // differ, so any free slot will do.
        std::size_t at = HashText(m_texts[static_cast<std::size_t>(slot.id)]) & mask;
        while (grown[at].id >= 0)
            at = (at + 1) & mask;
        grown[at] = slot;
    }
    m_index.swap(grown);
}
