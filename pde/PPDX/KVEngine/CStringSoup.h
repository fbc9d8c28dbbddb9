#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

// The string table of a constraint store: every keyword and option text is kept once, and its
// id is its position in the order of insertion, from 0. Texts are kept whole.
class CStringSoup
{
public:
    CStringSoup();
    virtual ~CStringSoup() = default;
    CStringSoup(const CStringSoup&) = delete; // the ids view the texts
    CStringSoup& operator=(const CStringSoup&) = delete;

    // The id of an equal text already present, else the id of the text appended; -1 for null.
    virtual int64_t Insert(const char* text);
    // The text of an id, or null.
    virtual const char* Find(int64_t id) const;
    // The id of an equal text, or -1.
    virtual int64_t Find(const char* text) const;
    virtual void Clear();
    virtual std::size_t size() const { return m_texts.size(); }

private:
    // Texts in a deque, which grows without moving them, so the ids' keys can view them.
    std::deque<std::string> m_texts;
    std::unordered_map<std::string_view, int64_t> m_ids;
};
