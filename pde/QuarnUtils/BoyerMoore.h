#pragma once

#include <cstddef>
#include <cstdint>

// Finds a byte pattern of at most 256 bytes in a block of data with the Boyer-Moore-Horspool
// bad-character rule. The searcher does not own the data. Derived searchers may replace the
// preparation, clean-up and skip-table steps.
class BoyerMoore
{
public:
    static constexpr uint16_t MaxPatternBytes = 256;

    BoyerMoore() = default;
    BoyerMoore(const char* pattern, uint16_t patternLength, const void* data, uint64_t dataLength);
    virtual ~BoyerMoore() = default;

    // Stores the pattern and rebuilds the skip table. A pattern longer than MaxPatternBytes is
    // refused: the searcher is then left without pattern and finds nothing.
    virtual void SetSearchString(const char* pattern, uint16_t length);
    virtual void SetSearchString(const unsigned char* pascalPattern);
    // Copies the pattern and a NUL, cut to fit size bytes.
    virtual void GetSearchString(char* buffer, std::size_t size) const;
    // The bytes to search; the start offset becomes 0.
    virtual void SetSearchData(const void* data, uint64_t length);

    // The offset, relative to the start offset, of the first occurrence from the start offset
    // on, or -1.
    virtual int64_t Search();
    virtual int64_t Search(uint64_t startOffset, const char* pattern, uint16_t length);
    virtual int64_t Search(uint64_t startOffset, const unsigned char* pascalPattern);

    // False compares after lower-casing both sides (ASCII).
    virtual void SetCaseSensitve(bool caseSensitive);
    virtual bool GetCaseSensitive() const { return m_caseSensitive; }
    virtual uint16_t GetSearchStringLength() const { return m_patternLength; }

protected:
    virtual void PrepareSearchData();
    virtual void CleanupSearchData() {}
    virtual void BuildSkipTable();

    uint8_t m_skip[256] = {};
    uint8_t m_pattern[MaxPatternBytes] = {};
    uint16_t m_patternLength = 0;
    const uint8_t* m_data = nullptr;
    uint64_t m_dataLength = 0;
    uint64_t m_startOffset = 0;
    const uint8_t* m_searchBase = nullptr;
    bool m_caseSensitive = true;
};
