#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The string table of a constraint store: every keyword and option text is kept once, and its
// id is its position in the order of insertion, from 0. Texts are kept whole, NUL-terminated,
// in blocks the table owns, and found again through an open-addressed index of their ids.
class CStringSoup
{
public:
    CStringSoup();
    virtual ~CStringSoup() = default;
    CStringSoup(const CStringSoup&) = delete; // the ids view the texts
    CStringSoup& operator=(const CStringSoup&) = delete;

    // The id of an equal text already present, else the id of the text appended; -1 for null.
    virtual int64_t Insert(const char* text);
    // The same for a text of known length.
    int64_t Intern(std::string_view text);
    // The same, trying first the ids the caller expects the text to have (-1: no guess), which
    // costs a comparison instead of a look-up in the index.
    int64_t Intern(std::string_view text, int64_t likely, int64_t alsoLikely);
    // The text of an id, or null.
    virtual const char* Find(int64_t id) const;
    // The id of an equal text, or -1.
    virtual int64_t Find(const char* text) const;
    virtual void Clear();
    virtual std::size_t size() const { return m_texts.size(); }

private:
    // An index slot: the id of a text (-1 for a free slot) and a few bits of its hash, which
    // rule out most texts before their bytes are compared.
    struct Slot
    {
        int32_t id = -1;
        uint32_t tag = 0;
    };

    bool Holds(int64_t id, std::string_view text) const;
    // The slot that holds the text, or the free slot where it would go.
    Slot& SlotOf(std::string_view text, uint64_t hash) const;
    const char* Store(std::string_view text);
    void GrowIndex();

    std::vector<std::string_view> m_texts; // by id; each views a NUL-terminated copy
    mutable std::vector<Slot> m_index;     // a power of two long, at most half full
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_blockNext = nullptr; // the free bytes of the last block
    std::size_t m_blockFree = 0;
};
